// Video for cards and endings: clip assets loaded from content files, and a component that plays one
// into a picture on the frame clock.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/sprite.h"
#include "engine/video/clip.h"
#include "engine/video/player.h"

// The pictures cards and endings play video into: this size, transparent until a clip plays.
inline constexpr int kVideoTextureSize = 1024;
engine::Texture2D* MakeVideoTexture(const char* name);
// Makes the picture transparent again, keeping its size (the video size when it has none).
void ClearVideoTexture(engine::Texture2D* texture);

// A video file of the content (".mp4", ".mkv", ".webm", ".avi", ".mov"), referenced by its path
// without extension. A file that does not open still loads (one log line) and ends at once when played.
class VideoClipAsset final : public engine::Asset {
  ENGINE_TYPE(VideoClipAsset, engine::Asset)
 public:
  std::shared_ptr<const engine::VideoClip> clip;

  int64_t frameCount() const { return clip ? clip->frameCount() : 0; }
  double length() const { return clip ? clip->length() : 0; }
};

// Plays a clip by the real frame clock (it runs on while the game is paused) and shows its pictures in
// `targetTexture`. Switched off, it stops.
class VideoPlayback final : public engine::Behaviour {
  ENGINE_TYPE(VideoPlayback, engine::Behaviour)
 public:
  VideoPlayback();
  ~VideoPlayback() override;

  engine::Ref<engine::Texture2D> targetTexture;
  // At the end of the clip, and at every wrap of a looping clip; also when the clip cannot play.
  engine::Multicast<VideoPlayback*> loopPointReached;

  VideoClipAsset* clip() const { return clip_.get(); }
  void SetClip(VideoClipAsset* clip);  // stops what plays
  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const;
  bool isLooping() const { return looping_; }
  void SetLooping(bool looping);
  int64_t frameCount() const { return clip_ ? clip_->frameCount() : 0; }
  double time() const;

  void Update() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::VideoPlayer& player();
  void OnLoopPoint();

  engine::Ref<VideoClipAsset> clip_;
  bool looping_ = false;
  std::unique_ptr<engine::VideoPlayer> player_;
};

// Registers the video file loaders with these assets.
void AddVideoLoaders(engine::Assets& assets);
