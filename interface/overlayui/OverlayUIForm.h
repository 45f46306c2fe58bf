// The keyed form "OverlayUIForm": shows one card, fading on the fixed physics-step length.
#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/OverlayView.h"
#include "state/overlay/VideoMedia.h"

class OverlayUIForm final : public OverlayView {
  ENGINE_TYPE(OverlayUIForm, OverlayView)
 public:
  using Action = OverlayHelper::Action;

  engine::Ref<engine::Text> overlayText;
  engine::Ref<engine::RawImage> overlayImage;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::RoutineHandle _fadeCor;
  engine::Ref<engine::Texture2D> animTexture;  // made when the form is created, when none is set

  // The card shown last.
  const std::shared_ptr<Overlay>& CurrentOverlay() const { return currentOverlay_; }

  bool CanShowOverlay() const override { return canvasGroup.get() != nullptr; }
  void ShowOverlay(std::shared_ptr<Overlay> overlay, Action callback) override;
  void PlayVideo(VideoClipAsset* clip, bool loop);
  // Moves the group's opacity toward `target` by clamp01(speed x fixed step) of the distance each
  // frame (the first step at once); within 0.1 it snaps, waits for the end of the frame, calls back.
  engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, float target, float speed, Action callBack);
  // After `waitTime` real seconds: the card's end callbacks, then a fade out that closes the form.
  engine::Routine WaitForFadeClose(float waitTime, float speed);
  void OnVideoEnd(VideoPlayback* player);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void StopFade(bool runPendingCallback);
  void RunFadeInCallback();
  float CloseWait(float overlayTime, const VideoClipAsset* clip) const;

  std::shared_ptr<Overlay> currentOverlay_;
  Action fadeInCallback_;  // the caller's callback while its fade-in has not ended
};
