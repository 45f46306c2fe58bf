// Encodes generated clips (a colour per frame, a gradient, or a caller's painting): test media and
// placeholder videos.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class SynthPattern {
  Colours,   // each frame one flat colour, cycling through eight
  Gradient,  // red grows left to right, green top to bottom; blue steps with the frame
};

struct SynthVideo {
  int width = 64;   // even
  int height = 48;  // even
  double seconds = 1;
  double fps = 10;
  SynthPattern pattern = SynthPattern::Colours;
  std::string codec = "mpeg4";  // any encoder FFmpeg has; the container comes from the file name
};

// round(seconds x fps), at least 1.
int64_t SynthFrameCount(const SynthVideo& video);
// The colour written at (x, y) of frame `frame`, before compression.
std::array<uint8_t, 3> SynthColour(const SynthVideo& video, int64_t frame, int x, int y);
// Writes the clip to `path`; empty on success, otherwise what went wrong.
std::string WriteSynthVideo(const std::string& path, const SynthVideo& video);

// The colour of each pixel, in place of the pattern: (frame, x, y) -> RGB.
using SynthPaint = std::function<std::array<uint8_t, 3>(int64_t frame, int x, int y)>;
// The same, painted by `paint` (the pattern when it is empty).
std::string WriteSynthVideo(const std::string& path, const SynthVideo& video, const SynthPaint& paint);

}  // namespace engine
