// A video file's description: size, frame count, length and frame rate, read when it is opened.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class VideoClip {
 public:
  VideoClip() = default;  // no file: not ok
  // Reads the file's description and decodes its first frame, so a clip that cannot be played
  // reports it here. Never throws; the path is used as given.
  static VideoClip Open(const std::string& path);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // empty when ok
  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int64_t frameCount() const { return frameCount_; }
  double length() const { return length_; }  // seconds
  double frameRate() const { return frameRate_; }

 private:
  std::string path_;
  std::string error_ = "no file";
  int width_ = 0;
  int height_ = 0;
  int64_t frameCount_ = 0;
  double length_ = 0;
  double frameRate_ = 0;
};

}  // namespace engine
