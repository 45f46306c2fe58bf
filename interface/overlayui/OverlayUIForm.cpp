/*
 * Shows a card by running routines over a canvas group's alpha. ShowOverlay fades in and sets text
 * and video; the close is started there by a timer or, for a card with fadeOutOnVideoOver, by the
 * player's end signal. Both ways lead to WaitForFadeClose, which calls the end handlers and fades
 * out into Close. Handlers and callbacks may close or destroy the form, so the code checks itself
 * again after calling them.
 */
#include "interface/overlayui/OverlayUIForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace {

// NaN fails both comparisons and gives 0.
float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace

void OverlayUIForm::Awake() {
  if (!animTexture) animTexture = MakeVideoTexture("OverlayTexture");
  if (VideoPlayback* player = videoPlayer.get())
    player->loopPointReached.Add({this, &OverlayUIForm::OnVideoEnd});
  if (!canvasGroup)
    engine::LogError("overlay: the form '" + object().name + "' has no canvasGroup; it shows no card");
}

void OverlayUIForm::OnDestroy() {
  if (VideoPlayback* player = videoPlayer.get())
    player->loopPointReached.Remove({this, &OverlayUIForm::OnVideoEnd});
}

// With an overlayTime of 2, a fixed step of 0.02 and a clip of 100 frames this gives 2 + 0.02 x
// 100 = 4 seconds. Without a clip it is overlayTime alone.
float OverlayUIForm::CloseWait(float overlayTime, const VideoClipAsset* clip) const {
  // Frames times the fixed step, not the clip's playing time.
  return overlayTime + engine::time().fixedDeltaTime * float(clip ? clip->frameCount() : 0);
}

void OverlayUIForm::ShowOverlay(std::shared_ptr<Overlay> overlay, Action callback) {
  if (!overlay) return;
  currentOverlay_ = overlay;
  if (engine::RawImage* image = overlayImage.get()) image->SetTexture(animTexture.get());
  // The player draws into the texture the image shows; a target that is already set is kept.
  if (VideoPlayback* player = videoPlayer.get(); player && !player->targetTexture)
    player->targetTexture = animTexture;
  ClearVideoTexture(animTexture.get());
  // The running fade would fight the new one over the same alpha. Its callback is not run here.
  StopFade(false);

  engine::Ref<OverlayUIForm> self(this);
  overlay->OnOverlayStart.Invoke();
  OverlayHelper::OnOverlayStart().Invoke(overlay.get());
  if (!self || !isActiveAndEnabled()) return;  // a start handler closed the card

  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
  fadeInCallback_ = std::move(callback);
  _fadeCor = StartRoutine(Fade(canvasGroup, 1, overlay->fadeSpeed, Action([this] { RunFadeInCallback(); })));

  if (VideoClipAsset* clip = overlay->VideoClip())
    PlayVideo(clip, overlay->loop);
  else if (VideoPlayback* player = videoPlayer.get())
    player->Stop();  // the last card's video would end this card too
  if (engine::Text* text = overlayText.get()) text->SetText(overlay->description);

  if (!overlay->fadeOutOnVideoOver)
    StartRoutine(WaitForFadeClose(CloseWait(overlay->overlayTime, overlay->VideoClip()), overlay->fadeSpeed));
}

void OverlayUIForm::PlayVideo(VideoClipAsset* clip, bool loop) {
  VideoPlayback* player = videoPlayer.get();
  if (!player) return;
  player->SetClip(clip);
  player->Play();
  player->SetLooping(loop);
}

engine::Routine OverlayUIForm::Fade(engine::Ref<engine::CanvasGroup> group, float target, float speed,
                                    Action callBack) {
  if (!group) co_return;
  // With speed 5 and a step of 0.02 each pass covers a tenth of the remaining distance, so a fade
  // from 0 to 1 snaps after 22 passes, when 0.9^22 is about 0.098. The speed must be above 0, or
  // the alpha never moves and the loop does not end.
  while (std::fabs(group->alpha - target) > 0.1f) {
    group->alpha += (target - group->alpha) * Clamp01(speed * engine::time().fixedDeltaTime);
    co_await engine::NextFrame();
    // The group can vanish between frames; the fade then ends without calling back.
    if (!group) co_return;
  }
  group->alpha = target;
  co_await engine::EndOfFrame();
  if (callBack && callBack.alive()) callBack();
}

engine::Routine OverlayUIForm::WaitForFadeClose(float waitTime, float speed) {
  co_await engine::WaitRealSeconds(waitTime);
  engine::Ref<OverlayUIForm> self(this);
  // The local shared pointer keeps the card alive while its handlers run, even if one of them
  // replaces currentOverlay_.
  if (std::shared_ptr<Overlay> current = currentOverlay_) {
    current->OnOverlayEnd.Invoke();
    OverlayHelper::OnOverlayEnd().Invoke(current.get());
  }
  if (!self || !isActiveAndEnabled()) co_return;
  // The fade-in may still be running when the wait is over; it has to stop before the fade out
  // starts. The callback this runs is outside code, hence the second check below.
  StopFade(true);
  if (!self || !isActiveAndEnabled()) co_return;
  _fadeCor = StartRoutine(Fade(canvasGroup, 0, speed, Action([this] { Close(); })));
}

void OverlayUIForm::OnVideoEnd(VideoPlayback* player) {
  std::shared_ptr<Overlay> current = currentOverlay_;
  if (!current || !current->fadeOutOnVideoOver) return;
  engine::Ref<OverlayUIForm> self(this);
  StopFade(true);
  if (!self || !isActiveAndEnabled()) return;
  StartRoutine(WaitForFadeClose(CloseWait(current->overlayTime, player ? player->clip() : nullptr),
                                current->fadeSpeed));
}

void OverlayUIForm::StopFade(bool runPendingCallback) {
  if (_fadeCor.running()) StopRoutine(_fadeCor);
  _fadeCor = {};
  // A fade-in cut short by the card's own close still owes its caller the callback.
  if (runPendingCallback) RunFadeInCallback();
}

void OverlayUIForm::RunFadeInCallback() {
  // The field is emptied before the call, so the callback runs once, and a callback that shows
  // another card can store a new one without losing it.
  Action callback = std::move(fadeInCallback_);
  fadeInCallback_ = Action();
  if (callback && callback.alive()) callback();
}

void OverlayUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("overlayText", overlayText);
  a("overlayImage", overlayImage);
  a("canvasGroup", canvasGroup);
  a("videoPlayer", videoPlayer);
  a("animTexture", animTexture);
}
