// Video on the interface: a player on the frame clock whose pictures go into a texture that a raw image
// shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/video/clip.h"
#include "engine/video/player.h"

namespace engine {

class RawImage;
class Texture2D;

// Plays one clip at a time. Each new picture is copied into the component's own texture, which
// `target` shows over its whole rectangle. The notices are raised from Update, after the player has
// moved on, so a handler may stop, replace or destroy anything. Switched off, it stops.
class VideoTexture final : public Behaviour {
  ENGINE_TYPE(VideoTexture, Behaviour)
 public:
  Ref<RawImage> target;       // the raw image on this object when unset
  bool unscaledTime = false;  // follow real time (plays on while the game is paused)

  // Stops and takes the clip; with nothing, the next Play reports an error and then the end.
  void SetClip(std::shared_ptr<const VideoClip> clip);
  const VideoClip* clip() const { return clip_.get(); }
  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const;
  void SetAspect(VideoAspect aspect);
  VideoAspect aspect() const;
  int width() const { return clip_ ? clip_->width() : 0; }
  int height() const { return clip_ ? clip_->height() : 0; }
  int64_t frameCount() const { return clip_ ? clip_->frameCount() : 0; }
  double length() const { return clip_ ? clip_->length() : 0; }
  double time() const;
  // The texture the pictures go to; nothing before the first picture (and always headless).
  Texture2D* texture() const { return texture_.get(); }
  // The player is made on first use, without pictures when the platform is headless; a mode set
  // before that is used instead.
  void SetMode(VideoMode mode) { mode_ = mode; }

  Multicast<> onLoopPointReached;  // each time the clip reaches its end; also after an error
  Multicast<std::string> onError;  // the clip cannot be played, or its decoding failed

  void Update() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  VideoPlayer& player();
  void ShowPicture();

  std::shared_ptr<const VideoClip> clip_;
  std::unique_ptr<VideoPlayer> player_;
  std::optional<VideoMode> mode_;
  VideoAspect aspect_ = VideoAspect::FitInside;
  Ref<Texture2D> texture_;
  bool endPending_ = false;
  std::optional<std::string> errorPending_;
};

// The video file behind a content asset: "<asset path>" with one of ".mp4", ".mkv", ".webm", ".avi",
// ".mov", opened once per world. Nothing for an asset without a path, a file that is not on disk, or
// one that cannot be played (logged once).
std::shared_ptr<const VideoClip> OpenAssetVideo(const Asset* asset);

// Makes the video component known to content by name.
void RegisterVideoTypes();

}  // namespace engine
