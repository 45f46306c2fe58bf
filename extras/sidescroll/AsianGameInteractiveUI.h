// The runner inside a story panel: the background scrolls under a player sprite that stays in place
// and jumps with an impulse on its 2D body; its own music plays while the panel is open.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/source.h"
#include "engine/core/ref.h"
#include "engine/events/bound.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/rect_transform.h"
#include "interface/display/InteractiveUI.h"

class AsianGameInteractiveUI final : public InteractiveUI {
  ENGINE_TYPE(AsianGameInteractiveUI, InteractiveUI)
 public:
  engine::Ref<engine::Rigidbody2D> player;
  engine::Ref<engine::RectTransform> backGround;
  std::string animParam = "movement";
  float moveSpeed = 3.0f;
  float jumpSpeed = 10.0f;
  engine::Ref<engine::RectTransform> left, right;  // their anchored x bound the scroll
  engine::BoundEvent OnGameReset;
  bool ResetOnStart = true;
  engine::Ref<engine::AudioClipAsset> backGroundMusic, playerDeathSound, playerJumpSound;

  float dirX = 0.0f;  // horizontal input
  bool Jump = false;  // a jump is asked for
  bool IsGrounded = false;
  glm::vec2 playerPosition{0.0f};  // the scroll position

  // Settable from designer-bound buttons and ground contacts.
  void SetDirX(float x) { dirX = x; }
  void SetJump(bool value) { Jump = value; }
  void SetIsGrounded(bool value) { IsGrounded = value; }

  void ResetGame();
  void StopBackGroundMusic();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnClosed() { StopBackGroundMusic(); }

  int anim_Animator = 0;
  glm::vec2 player_originPos{0.0f};
  engine::Ref<engine::Animator> playerAnim;
};
