/*
 * Opens a file with a temporary decoder and copies out its description once a first frame has been
 * decoded.
 */
#include "engine/video/clip.h"

#include <vector>

#include "engine/video/decoder.h"

namespace engine {

VideoClip VideoClip::Open(const std::string& path) {
  VideoClip clip;
  clip.path_ = path;
  VideoDecoder decoder;
  // Replaces the default "no file"; an empty result is what makes ok() true.
  clip.error_ = decoder.Open(path);
  if (!clip.ok()) return clip;
  std::vector<uint8_t> pixels;
  double seconds = 0;
  switch (decoder.Next(pixels, seconds)) {
    case VideoDecoder::Result::Frame:
      break;
    case VideoDecoder::Result::End:
      clip.error_ = "no frame can be decoded";
      return clip;
    case VideoDecoder::Result::Error:
      clip.error_ = decoder.error();
      return clip;
  }
  // Reached only on success, so a failed clip keeps zero sizes and times.
  const VideoInfo& info = decoder.info();
  clip.width_ = info.width;
  clip.height_ = info.height;
  clip.frameCount_ = info.frameCount;
  clip.length_ = info.length;
  clip.frameRate_ = info.frameRate;
  return clip;
}

}  // namespace engine
