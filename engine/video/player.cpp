#include "engine/video/player.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/video/decoder.h"

namespace engine {
namespace {

// Sums of frame deltas drift by a few ulps; an end reached within this counts as reached.
constexpr double kEpsilon = 1e-9;
// Frames decoded ahead of the clock. Each holds a whole picture, so keep it small.
constexpr size_t kAhead = 3;

}  // namespace

VideoRect FitVideo(VideoAspect aspect, int clipWidth, int clipHeight, float targetWidth, float targetHeight) {
  if (aspect == VideoAspect::Stretch || clipWidth <= 0 || clipHeight <= 0)
    return {0, 0, targetWidth, targetHeight};
  float scale = std::min(targetWidth / float(clipWidth), targetHeight / float(clipHeight));
  float w = float(clipWidth) * scale, h = float(clipHeight) * scale;
  return {(targetWidth - w) / 2, (targetHeight - h) / 2, w, h};
}

// Decodes on its own thread into a short queue; the player takes frames from it by time.
// Everything below the mutex is shared; the decoder belongs to the thread alone.
class VideoPlayer::Worker {
 public:
  struct Frame {
    std::vector<uint8_t> pixels;
    double seconds = 0;
    int64_t index = 0;
    int64_t pass = 0;
  };

  Worker(std::string path, double frameRate, bool looping)
      : path_(std::move(path)), frameTime_(frameRate > 0 ? 1.0 / frameRate : 0.0), looping_(looping) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    work_.notify_all();
    thread_.join();
  }

  // Throws away what was decoded and starts again from the first frame (pass 0).
  void Restart() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
      for (auto& f : ready_) spare_.push_back(std::move(f.pixels));
      ready_.clear();
      endedPass_ = -1;
      failPass_ = 0;  // a thread that failed meanwhile cannot start again: say so at once
      failAt_ = 0;
    }
    work_.notify_all();
  }

  void SetLooping(bool looping) {
    {
      std::lock_guard lock(mutex_);
      looping_ = looping;
    }
    work_.notify_all();
  }

  // Nothing more will be decoded; the thread only waits to be let go.
  bool failed() {
    std::lock_guard lock(mutex_);
    return failed_;
  }

  // Moves into `image` the latest frame of `pass` due at `seconds`; with `wait`, first waits until
  // that frame is known (a later one is queued, the pass has ended, or decoding failed).
  // Returns false with `error` once the clock reaches the frame that failed to decode: the good
  // frames before it are still shown, and the failure's time does not depend on decoding speed.
  bool Take(int64_t pass, double seconds, bool wait, VideoImage& image, bool& changed, std::string& error) {
    std::unique_lock lock(mutex_);
    for (;;) {
      bool popped = false;
      while (!ready_.empty()) {
        Frame& f = ready_.front();
        if (f.pass > pass || (f.pass == pass && f.seconds > seconds + kEpsilon)) break;
        if (f.pass == pass) {
          std::swap(image.pixels, f.pixels);
          image.frame = f.index;
          changed = true;
        }
        spare_.push_back(std::move(f.pixels));
        ready_.pop_front();
        popped = true;
      }
      if (popped) work_.notify_all();
      if (failed_ && ready_.empty() &&
          (pass > failPass_ || (pass == failPass_ && seconds + kEpsilon >= failAt_))) {
        error = error_;
        return false;
      }
      if (!wait || !ready_.empty() || endedPass_ >= pass || failed_) return true;
      readied_.wait(lock);
    }
  }

 private:
  void Run() {
    VideoDecoder decoder;
    std::string openError = decoder.Open(path_);
    std::unique_lock lock(mutex_);
    if (!openError.empty()) return Fail(lock, 0, 0, openError);
    uint64_t generation = generation_;
    int64_t pass = 0;
    int64_t inPass = 0;  // frames decoded in this pass
    double nextDue = 0;  // when the frame after the last decoded one is due
    bool atEnd = false;
    bool rewind = false;
    for (;;) {
      work_.wait(lock, [&] {
        return quit_ || generation_ != generation || (ready_.size() < kAhead && (!atEnd || looping_));
      });
      if (quit_) return;
      if (generation_ != generation) {
        generation = generation_;
        pass = 0;
        inPass = 0;
        nextDue = 0;
        atEnd = false;
        rewind = true;
      } else if (atEnd) {  // looping: on into the next pass
        ++pass;
        inPass = 0;
        nextDue = 0;
        atEnd = false;
        rewind = true;
      }
      std::vector<uint8_t> pixels;
      if (!spare_.empty()) {
        pixels = std::move(spare_.back());
        spare_.pop_back();
      }
      lock.unlock();
      bool ok = !rewind || decoder.Rewind();
      rewind = false;
      double seconds = 0;
      VideoDecoder::Result result = ok ? decoder.Next(pixels, seconds) : VideoDecoder::Result::Error;
      lock.lock();
      if (quit_) return;
      if (generation_ != generation) {  // restarted meanwhile: the frame belongs to nobody
        spare_.push_back(std::move(pixels));
        continue;
      }
      switch (result) {
        case VideoDecoder::Result::Frame:
          ready_.push_back({std::move(pixels), seconds, inPass++, pass});
          nextDue = seconds + frameTime_;
          break;
        case VideoDecoder::Result::End:
          if (inPass == 0) return Fail(lock, pass, 0, "no frame can be decoded");
          spare_.push_back(std::move(pixels));
          atEnd = true;
          endedPass_ = pass;
          break;
        case VideoDecoder::Result::Error:
          return Fail(lock, pass, nextDue,
                      decoder.error().empty() ? "cannot be read again" : decoder.error());
      }
      readied_.notify_all();
    }
  }

  // Reports the failure and idles until the player lets the thread go.
  void Fail(std::unique_lock<std::mutex>& lock, int64_t pass, double at, const std::string& message) {
    failed_ = true;
    failPass_ = pass;
    failAt_ = at;
    error_ = message;
    readied_.notify_all();
    work_.wait(lock, [&] { return quit_; });
  }

  const std::string path_;
  const double frameTime_;
  std::mutex mutex_;
  std::condition_variable work_;     // the thread waits for room, a restart or quit
  std::condition_variable readied_;  // the player waits for a frame, an end or a failure
  std::deque<Frame> ready_;
  std::vector<std::vector<uint8_t>> spare_;  // picture buffers for reuse
  uint64_t generation_ = 0;
  int64_t endedPass_ = -1;  // last pass whose frames are all decoded
  bool looping_;
  bool quit_ = false;
  bool failed_ = false;
  int64_t failPass_ = 0;  // the failure shows when the clock reaches failAt_ of this pass
  double failAt_ = 0;
  std::string error_;
  std::thread thread_;  // last: starts after everything above exists
};

VideoPlayer::VideoPlayer(VideoMode mode) : mode_(mode) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(const VideoClip* clip) {
  Stop();
  worker_.reset();
  clip_.reset();
  if (clip) clip_ = *clip;
  image_ = {};
}

int64_t VideoPlayer::frame() const {
  if (!clip_ || !clip_->ok()) return 0;
  auto f = int64_t(std::floor(time_ * clip_->frameRate() + kEpsilon));
  return std::clamp<int64_t>(f, 0, std::max<int64_t>(clip_->frameCount() - 1, 0));
}

void VideoPlayer::Rewind() {
  time_ = 0;
  pass_ = 0;
  ended_ = false;
  if (worker_ && worker_->failed()) worker_.reset();  // Play starts a fresh one
  if (worker_) worker_->Restart();
}

void VideoPlayer::Play() {
  if (!clip_ || !clip_->ok()) {
    playing_ = paused_ = ended_ = false;
    pendingError_ = clip_ ? clip_->error() : std::string("no clip");
    return;
  }
  if (playing_) return;
  if (ended_) Rewind();
  playing_ = true;
  paused_ = false;
  if (mode_ != VideoMode::Headless && !worker_) {
    worker_ = std::make_unique<Worker>(clip_->path(), clip_->frameRate(), looping_);
    image_.width = clip_->width();
    image_.height = clip_->height();
  }
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = paused_ = false;
  pendingError_.reset();
  Rewind();
}

void VideoPlayer::SetLooping(bool looping) {
  looping_ = looping;
  if (worker_) worker_->SetLooping(looping);
}

void VideoPlayer::Advance(double dt) {
  frameChanged_ = false;
  if (pendingError_) {
    std::string message = std::move(*pendingError_);
    pendingError_.reset();
    RaiseError(message);
    return;
  }
  if (!playing_) {
    // Async: frames of the last pass that were late when the end came still show up.
    if (ended_ && worker_ && mode_ == VideoMode::Async) {
      std::string ignored;  // the end has been told; a failure after it changes nothing
      TakeFrames(ignored);
    }
    return;
  }
  const double length = clip_->length();
  if (dt > 0) time_ += dt;
  bool reachedEnd = false;
  if (time_ + kEpsilon >= length) {
    reachedEnd = true;
    if (looping_) {
      time_ = std::max(0.0, time_ - length);
      if (time_ + kEpsilon >= length) time_ = std::fmod(time_, length);  // a delta longer than the clip
      ++pass_;
    } else {
      time_ = length;
      playing_ = false;
      ended_ = true;
    }
  }
  if (worker_) {
    std::string error;
    if (!TakeFrames(error)) {
      worker_.reset();
      playing_ = paused_ = false;
      ended_ = true;
      RaiseError(error);
      return;
    }
  }
  if (reachedEnd) RaiseLoopPoint();
}

bool VideoPlayer::TakeFrames(std::string& error) {
  bool changed = false;
  bool ok = worker_->Take(pass_, time_, mode_ == VideoMode::Synced, image_, changed, error);
  frameChanged_ = changed;
  return ok;
}

void VideoPlayer::RaiseError(const std::string& message) {
  LogError("video: " + (clip_ ? clip_->path() + ": " : std::string()) + message);
  // Copies: a handler may replace the handlers while it runs.
  if (auto handler = onError) {
    try {
      handler(*this, message);
    } catch (const std::exception& e) {
      LogError(std::string("video: exception in the error handler: ") + e.what());
    } catch (...) {
      LogError("video: exception in the error handler");
    }
  }
  // The clip will not end by itself now, and whoever waits for its end must not wait forever.
  RaiseLoopPoint();
}

void VideoPlayer::RaiseLoopPoint() {
  if (auto handler = onLoopPointReached) {
    try {
      handler(*this);
    } catch (const std::exception& e) {
      LogError(std::string("video: exception in the loop-point handler: ") + e.what());
    } catch (...) {
      LogError("video: exception in the loop-point handler");
    }
  }
}

}  // namespace engine
