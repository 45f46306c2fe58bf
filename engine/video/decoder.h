// Reads the video stream of one file and converts its frames to RGBA8 (FFmpeg, through the video module
// loaded at the first open); one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoStreamReader;
struct VideoCodecs;

// What a file says about its video stream, with estimates where the container is silent.
struct VideoInfo {
  int width = 0;
  int height = 0;
  int64_t frameCount = 0;
  double length = 0;  // seconds
  double frameRate = 0;
};

class VideoDecoder {
 public:
  enum class Result { Frame, End, Error };

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Empty when the file can be played, otherwise why not. Closes any file opened before.
  std::string Open(const std::string& path);
  bool isOpen() const;
  const VideoInfo& info() const { return info_; }

  // The next frame into `pixels` (width x height x 4 bytes, top row first) and its time in seconds
  // from the start of the clip. After End or Error, nothing more until Rewind.
  Result Next(std::vector<uint8_t>& pixels, double& seconds);
  // Back to the first frame; false (with error()) when the file can no longer be read.
  bool Rewind();
  const std::string& error() const { return error_; }

 private:
  // Takes the reader's state after each call.
  void Mirror();

  std::shared_ptr<const VideoCodecs> codecs_;  // held while the reader lives (declared first: freed last)
  std::unique_ptr<VideoStreamReader> reader_;
  VideoInfo info_;
  std::string error_;
};

}  // namespace engine
