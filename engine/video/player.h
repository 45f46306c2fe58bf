// Plays a video clip by the frame clock: RGBA frames decoded ahead on a worker thread, end and error notices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/clip.h"

namespace engine {

enum class VideoMode {
  Headless,  // no pictures: only the clock runs (the clip is still opened, for its length)
  Async,     // pictures decoded ahead; Advance never waits, a late frame is shown late
  Synced,    // pictures decoded ahead; Advance waits for the frame that is due (tests, capture)
};

// How the picture is laid into its target rectangle.
enum class VideoAspect { FitInside, Stretch };

struct VideoRect {
  float x = 0, y = 0, width = 0, height = 0;
};
// The part of a target of targetWidth x targetHeight that shows a clip of clipWidth x clipHeight.
VideoRect FitVideo(VideoAspect aspect, int clipWidth, int clipHeight, float targetWidth, float targetHeight);

// The picture now shown: width x height x 4 bytes, top row first.
struct VideoImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  int64_t frame = -1;  // index of the decoded frame within the clip; -1 before the first one
};

class VideoPlayer {
 public:
  explicit VideoPlayer(VideoMode mode = VideoMode::Async);
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Stops and takes a copy of the clip; nullptr clears it.
  void SetClip(const VideoClip* clip);
  const VideoClip* clip() const { return clip_ ? &*clip_ : nullptr; }

  // From the start, or on from where Pause left it. Without a playable clip the error notice
  // (and the end notice) come in the next Advance, so nobody waits for an end that never comes.
  void Play();
  void Pause();
  void Stop();  // back to the start
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }

  void SetLooping(bool looping);
  bool isLooping() const { return looping_; }
  void SetAspect(VideoAspect aspect) { aspect_ = aspect; }
  VideoAspect aspect() const { return aspect_; }
  VideoMode mode() const { return mode_; }

  double time() const { return time_; }  // seconds into the clip
  int64_t frame() const;                 // the frame the clock is on

  // Once per frame with the frame's delta: moves the clock, takes up the frame that is due and
  // raises the notices. Notices are raised only here, on the caller's thread.
  void Advance(double dt);
  const VideoImage& image() const { return image_; }
  bool frameChanged() const { return frameChanged_; }  // the last Advance brought a new picture

  // Each time playback reaches the clip's end (at most once per Advance); also after an error.
  std::function<void(VideoPlayer&)> onLoopPointReached;
  // The clip cannot be played or its decoding failed; playback has ended.
  std::function<void(VideoPlayer&, const std::string& message)> onError;

 private:
  class Worker;
  void Rewind();
  bool TakeFrames(std::string& error);
  void RaiseError(const std::string& message);
  void RaiseLoopPoint();

  VideoMode mode_;
  VideoAspect aspect_ = VideoAspect::FitInside;
  std::optional<VideoClip> clip_;
  std::unique_ptr<Worker> worker_;
  std::optional<std::string> pendingError_;
  VideoImage image_;
  double time_ = 0;
  int64_t pass_ = 0;  // times the clip has wrapped since Play; frames are matched to their pass
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool looping_ = false;
  bool frameChanged_ = false;
};

}  // namespace engine
