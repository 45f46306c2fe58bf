// Full-screen cards: the card record, its designer asset, and the helper that shows and closes it.
#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "state/overlay/VideoMedia.h"

// A card: a picture or video with a text that fades in over everything and later fades out.
struct Overlay {
  engine::Ref<VideoClipAsset> videoClip;  // optional
  std::string description;
  float overlayTime = 0;  // seconds the card stays after its video ends (or after it starts)
  float fadeSpeed = 6.28f;
  bool loop = false;
  bool fadeOutOnVideoOver = true;  // false: the timed close starts at once
  // Code callbacks: when the card starts, and when its timed close begins.
  engine::Multicast<> OnOverlayEnd;
  engine::Multicast<> OnOverlayStart;

  VideoClipAsset* VideoClip() const { return videoClip.get(); }
  const std::string& Description() const { return description; }
  float OverlayTime() const { return overlayTime; }
  float FadeSpeed() const { return fadeSpeed; }
  bool Loop() const { return loop; }
  bool FadeOutOnVideoOver() const { return fadeOutOnVideoOver; }

  void Reflect(engine::Archive& a);
};

class OverlayConfig final : public engine::Asset {
  ENGINE_TYPE(OverlayConfig, engine::Asset)
 public:
  // Shared with the form while the card shows.
  std::shared_ptr<::Overlay> overlay = std::make_shared<::Overlay>();
  const std::shared_ptr<::Overlay>& Overlay() const { return overlay; }

  // Designer-bound: shows the card, with no callback.
  void ShowThisOverlay();

  void Reflect(engine::Archive& a) override;
};

class OverlayHelper {
 public:
  // A callback bound to a destroyed component is not called.
  using Action = engine::Delegate<void()>;

  // Raised with every card that starts, and every card whose timed close begins.
  static engine::Multicast<::Overlay*>& OnOverlayStart();
  static engine::Multicast<::Overlay*>& OnOverlayEnd();

  // Opens the form "OverlayUIForm" and shows the card on it; `callBack` runs once the card has faded
  // in. When no card can be shown (no card, no form) the callback runs at once, so no caller is left
  // waiting on an empty screen.
  static void OverLay(const std::shared_ptr<::Overlay>& overlay, Action callBack = {});
  // Closes the form "OverlayUIForm" at once, without a fade.
  static void CloseCurrentOverlay();
};
