/*
 * Runs a small side-scroller whose horizontal position lives in playerPosition and is shown by
 * moving the background the other way. Update turns input into scroll, facing and animation;
 * LateUpdate spends a pending jump. Keyboard, buttons and ground contacts all feed the same dirX,
 * Jump and IsGrounded fields. Music starts in Awake and stops on close or destruction.
 */
#include "extras/sidescroll/AsianGameInteractiveUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "state/message/MessageSystem.h"

void AsianGameInteractiveUI::Awake() {
  InteractiveUI::Awake();
  anim_Animator = engine::Animator::StringToHash(animParam);
  if (engine::Rigidbody2D* body = player.get()) {
    playerAnim = engine::Ref<engine::Animator>(body->GetComponent<engine::Animator>());
    // Recorded before play begins, so ResetGame can put the sprite back at its authored place.
    if (auto* rt = body->GetComponent<engine::RectTransform>()) player_originPos = rt->anchoredPosition();
  }
  if (engine::RectTransform* bg = backGround.get()) playerPosition = bg->anchoredPosition();
  if (AudioComponent* audio = GameEntry::Audio()) {
    audio->StopAllMusic();
    if (engine::AudioClipAsset* music = backGroundMusic.get()) audio->PlayMusic(music, 1.0f, true);
  }
  ONInteractiveClosed.Add({this, &AsianGameInteractiveUI::OnClosed});
}

// With ResetOnStart off, neither the message nor the reset happens, and IsGrounded stays false
// until something sets it.
void AsianGameInteractiveUI::Start() {
  if (!ResetOnStart) return;
  MessageSystem::PushMessage(engine::Value(std::string("第一次进游戏\n高兴死了")));
  ResetGame();
}

void AsianGameInteractiveUI::ResetGame() {
  // The scroll restarts at the left edge marker; without one it keeps its current value.
  if (engine::RectTransform* l = left.get()) playerPosition = l->anchoredPosition();
  if (engine::Rigidbody2D* body = player.get())
    if (auto* rt = body->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(player_originPos);
  IsGrounded = true;
  engine::Report("runner", "reset");
  if (engine::AudioClipAsset* clip = playerDeathSound.get())
    if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(clip, 1.0f);
  OnGameReset.Invoke();
}

void AsianGameInteractiveUI::Update() {
  // The keyboard on desktop players only; a phone moves it through the settable input alone.
  if (engine::Platform::Get().isDesktop()) {
    engine::Input& input = engine::Input::Get();
    // On desktop this replaces, every frame, whatever SetDirX stored. Jump is only raised here,
    // never cleared, so the key press lasts until LateUpdate uses it.
    dirX = input.GetAxis("Horizontal");
    if (input.GetKeyDown("space")) Jump = true;
  }
  // With input 1, moveSpeed 3 and a 0.02 s frame, the scroll advances 6 units.
  if (dirX != 0.0f) playerPosition.x += dirX * moveSpeed * world().time.deltaTime * 100.0f;
  // A missing marker falls back to the already moved x, so it adds no limit of its own.
  float lo = left ? left->anchoredPosition().x : playerPosition.x;
  float hi = right ? right->anchoredPosition().x : playerPosition.x;
  // std::clamp requires its low bound not to exceed its high one, whichever way round the markers
  // were placed.
  if (lo > hi) std::swap(lo, hi);
  playerPosition.x = std::clamp(playerPosition.x, lo, hi);
  if (engine::Rigidbody2D* body = player.get()) {
    if (dirX > 0.0f) body->transform().localScale = {1, 1, 1};
    if (dirX < 0.0f) body->transform().localScale = {-1, 1, 1};
  }
  if (engine::Animator* anim = playerAnim.get()) anim->SetFloat(anim_Animator, std::fabs(dirX));
  // A scroll of 100 puts the background at -100, which makes the player seem to move right.
  if (engine::RectTransform* bg = backGround.get()) bg->SetAnchoredPosition({-playerPosition.x, 0.0f});
}

// A jump asked for in the air stays pending and fires once IsGrounded is set again.
void AsianGameInteractiveUI::LateUpdate() {
  if (!Jump || !IsGrounded) return;
  if (engine::Rigidbody2D* body = player.get())
    body->AddForce({0.0f, jumpSpeed * body->gravityScale}, engine::ForceMode2D::Impulse);
  Jump = false;
  IsGrounded = false;
  engine::Report("runner", "jump");
  if (engine::AudioClipAsset* clip = playerJumpSound.get())
    if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(clip, 1.0f);
}

void AsianGameInteractiveUI::StopBackGroundMusic() {
  if (engine::AudioClipAsset* music = backGroundMusic.get())
    if (AudioComponent* audio = GameEntry::Audio()) audio->StopMusic(music);
}

// Stops the music here too, for a panel destroyed without having been closed.
void AsianGameInteractiveUI::OnDestroy() {
  ONInteractiveClosed.Remove({this, &AsianGameInteractiveUI::OnClosed});
  StopBackGroundMusic();
  InteractiveUI::OnDestroy();
}

void AsianGameInteractiveUI::Reflect(engine::Archive& a) {
  InteractiveUI::Reflect(a);
  a("player", player);
  a("backGround", backGround);
  a("animParam", animParam);
  a("moveSpeed", moveSpeed);
  a("jumpSpeed", jumpSpeed);
  a("left", left);
  a("right", right);
  a("OnGameReset", OnGameReset);
  a("ResetOnStart", ResetOnStart);
  a("backGroundMusic", backGroundMusic);
  a("playerDeathSound", playerDeathSound);
  a("playerJumpSound", playerJumpSound);
}
