/*
 * Turns a clip description into a frame count and a colour per pixel, and hands both to the codec
 * module, which does the writing.
 */
#include "engine/video/synth.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/video/codec_module.h"

namespace engine {
namespace {

// Far enough from black and white that a round trip through YUV keeps them apart.
constexpr std::array<std::array<uint8_t, 3>, 8> kPalette{{
    {220, 40, 40},
    {40, 200, 40},
    {40, 40, 220},
    {220, 220, 40},
    {40, 210, 210},
    {210, 40, 210},
    {230, 230, 230},
    {30, 30, 30},
}};

}  // namespace

// 0.04 s at 10 fps rounds to 0 frames and is raised to 1.
int64_t SynthFrameCount(const SynthVideo& video) {
  auto n = std::llround(video.seconds * video.fps);
  return n < 1 ? 1 : n;
}

std::array<uint8_t, 3> SynthColour(const SynthVideo& video, int64_t frame, int x, int y) {
  // Frame 9 takes entry 1. `frame` must not be negative: its remainder would be too, and would
  // index outside the palette.
  const auto& base = kPalette[size_t(frame % int64_t(kPalette.size()))];
  if (video.pattern == SynthPattern::Colours) return base;
  // Dividing by size - 1 lets the last pixel reach 255: at width 64, x = 32 gives 129 and x = 63
  // gives 255. A size of 1 gives 0 instead of dividing by zero.
  auto ramp = [](int v, int size) { return uint8_t(size > 1 ? v * 255 / (size - 1) : 0); };
  return {ramp(x, video.width), ramp(y, video.height), base[2]};
}

std::string WriteSynthVideo(const std::string& path, const SynthVideo& video) {
  return WriteSynthVideo(path, video, SynthPaint());
}

std::string WriteSynthVideo(const std::string& path, const SynthVideo& video, const SynthPaint& paint) {
  std::string why;
  std::shared_ptr<const VideoCodecs> codecs = HoldVideoCodecs(&why);
  if (!codecs) return "no video support: " + why;
  SynthPaint painter =
      paint ? paint : [&video](int64_t frame, int x, int y) { return SynthColour(video, frame, x, y); };
  return codecs->writeVideo(path, video, SynthFrameCount(video), painter);
}

}  // namespace engine
