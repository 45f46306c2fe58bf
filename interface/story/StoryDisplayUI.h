// The story screen's text view: the node's text with its tags, typing sounds, text animation, the
// background picture, the node's sound and auto-play.
#pragma once

#include <map>
#include <string>

#include "engine/audio/source.h"
#include "engine/textanim/text_animator.h"
#include "engine/ui/graphic.h"
#include "framework/procedure/ProcedureBase.h"
#include "framework/setting/SettingManager.h"
#include "interface/display/DisplayUI.h"
#include "story/richtext/GlyphraAnimator.h"

class StoryDisplayUI : public DisplayUI {
  ENGINE_TYPE(StoryDisplayUI, DisplayUI)
 public:
  // The marker that keeps a text from advancing by itself; removed from the shown text.
  static constexpr std::string_view kNotAutoSkip = "<notautoskip>";

  engine::Ref<GlyphraAnimator> animator;
  engine::Ref<engine::TextAnimator> textAnimation;  // on the same label
  engine::Ref<engine::UiImage> displayImage;        // the node's background picture
  engine::Ref<engine::Text> textUI;
  float textDelayTime = 0.1f;  // seconds of text animation per visible character
  engine::Ref<engine::AudioClipAsset> typeAudioClip;
  engine::Ref<engine::AudioClipAsset> enterAudioClip;  // a line break's tick

  const engine::TypeInfo& DisplayNodeType() const override { return StoryDisplayNode::StaticType(); }
  void Display(DisplayNode* node) override;
  // Adds to the speed-up; a positive sum ends the typing at its next step.
  void ProgressSpeedUp(float speed);
  float progressSpeedUp() const { return _progressSpeedUp; }

  // Creation: hides the picture, listens for the end of the text animation.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine TypeEffect(std::string text);
  engine::Routine ShowImage(engine::Sprite* sprite);
  void OnTextAnimationFinished();
  // The game logic runs (true without a game-logic procedure) and the screen is fully visible.
  bool TickGateOpen();
  // Whether the game logic runs (always, outside the game-logic procedure).
  bool LogicRunning();
  // One check of an auto-play wait: `left` real seconds, counted down only while the game logic runs.
  bool AutoPlayWaitOver(double& left, double& last);
  int VisibleLimit();
  void Tick(float volume, char32_t character);

  float _progressSpeedUp = 0.0f;
  engine::RoutineHandle _showImageCoroutine;
  engine::RoutineHandle _typeEffectCoroutine;
  engine::Ref<ProcedureBase> logicProcedure;  // the current procedure, once it is the one of play
  SettingManager* settingMgr = nullptr;       // the world's settings keeper, cached at creation
  engine::Ref<engine::TextAnimator> listenedAnimation_;
  std::map<const engine::Texture2D*, engine::Ref<engine::Sprite>> sprites_;  // one per picture
};
