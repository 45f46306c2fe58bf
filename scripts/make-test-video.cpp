// make-test-video: writes a generated clip (test media, placeholder launch and ending videos, the rain).
//   make-test-video OUT.mp4 [--width W] [--height H] [--seconds S] [--fps F]
//                   [--pattern colours|gradient|rain] [--codec NAME]
// The container follows OUT's extension (.mp4, .mkv, .avi, ...); the codec defaults to mpeg4.
// The story's rain video, in one command:
//   make-test-video content/interface/media/Rain.mp4 --width 320 --height 180
//                   --seconds 2 --fps 15 --pattern rain
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/video/synth.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "make-test-video: %s\n"
               "usage: make-test-video OUT [--width W] [--height H] [--seconds S] [--fps F]\n"
               "                       [--pattern colours|gradient|rain] [--codec NAME]\n",
               why);
  return 2;
}

template <class T>
bool Parse(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A fixed sequence, so the same command writes the same clip.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
};

// Rain falling past a shop window at night: a wooden frame with four panes, a street lamp and the houses
// opposite behind the glass, and slanted streaks that fall a whole number of times per clip, so it loops.
class RainPainter {
 public:
  explicit RainPainter(const engine::SynthVideo& video) : video_(video) {
    Lcg random{20260307u};
    streaks_.resize(size_t(std::max(80, video.width * video.height / 240)));
    for (Streak& s : streaks_) {
      s.x = random.Next() * 1.3f;
      s.phase = random.Next();
      s.cycles = 2.0f + std::floor(random.Next() * 2.0f);
      s.length = 0.06f + 0.08f * random.Next();
      s.bright = 0.45f + 0.5f * random.Next();
    }
  }

  std::array<uint8_t, 3> operator()(int64_t frame, int x, int y) {
    if (frame != painted_) Paint(frame);
    const Rgb& c = pixels_[size_t(y) * size_t(video_.width) + size_t(x)];
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
  }

 private:
  struct Streak {
    float x, phase, cycles, length, bright;
  };

  static bool Frame(float u, float v) {
    const float edge = 0.06f, bar = 0.018f;
    return u < edge || u > 1 - edge || v < edge * 1.6f || v > 1 - edge * 1.6f || std::fabs(u - 0.5f) < bar ||
           std::fabs(v - 0.46f) < bar * 1.6f;
  }

  // Whole-number hash of a cell, for the houses' roofs and their few lit windows.
  static uint32_t Hash(int a, int b) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
  }

  // The street behind the glass, before the rain.
  static Rgb Street(float u, float v) {
    const Rgb lampLight{0.95f, 0.75f, 0.40f};
    Rgb sky = Mix({0.02f, 0.03f, 0.08f}, {0.08f, 0.10f, 0.17f}, v);
    const float lamp = std::exp(-((u - 0.74f) * (u - 0.74f) * 1.8f + (v - 0.30f) * (v - 0.30f)) * 30.0f);
    const int house = int(u * 6.0f);
    const float roof = 0.52f + 0.12f * float(Hash(house, 1) % 100) / 100.0f;
    if (v >= 0.88f) return Mix({0.05f, 0.05f, 0.08f}, {0.40f, 0.32f, 0.20f}, lamp * 0.7f);  // wet pavement
    if (v > roof) {
      Rgb wall = Mix({0.05f, 0.05f, 0.07f}, {0.08f, 0.07f, 0.09f}, float(Hash(house, 2) % 100) / 100.0f);
      const float cu = u * 30.0f, cv = v * 18.0f;
      if (Hash(int(cu), int(cv)) % 9 == 0 && std::fmod(cu, 1.0f) > 0.3f && std::fmod(cv, 1.0f) > 0.35f)
        wall = {0.50f, 0.38f, 0.18f};
      return Mix(wall, lampLight, lamp * 0.3f);
    }
    if (std::fabs(u - 0.74f) < 0.006f && v > 0.30f) return {0.12f, 0.12f, 0.13f};  // the lamp post
    return Mix(sky, lampLight, lamp * 0.85f);
  }

  void Paint(int64_t frame) {
    const int w = video_.width, h = video_.height;
    const float t = float(double(frame) / double(std::max<int64_t>(1, engine::SynthFrameCount(video_))));
    pixels_.assign(size_t(w) * size_t(h), Rgb{});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
        pixels_[size_t(y) * size_t(w) + size_t(x)] = Street(u, v);
      }
    const float slant = 0.18f;  // the rain leans left as it falls
    for (const Streak& s : streaks_) {
      const float head = std::fmod(s.phase + s.cycles * t, 1.0f) * (1.0f + s.length);
      const float tail = head - s.length;
      for (int y = std::max(0, int(tail * float(h))); y <= std::min(h - 1, int(head * float(h))); ++y) {
        const float v = (float(y) + 0.5f) / float(h);
        const float along = (v - tail) / s.length;  // 0 at the tail, 1 at the head
        const float px = (s.x - slant * v) * float(w);
        for (int x = int(std::floor(px)) - 1; x <= int(std::floor(px)) + 1; ++x) {
          if (x < 0 || x >= w) continue;
          const float cover = std::max(0.0f, 1.0f - std::fabs(float(x) + 0.5f - px));
          Rgb& p = pixels_[size_t(y) * size_t(w) + size_t(x)];
          p = Mix(p, {0.75f, 0.80f, 0.90f}, cover * s.bright * along);
        }
      }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
        if (!Frame(u, v)) continue;
        const float grain = 0.025f * std::sin(u * 160.0f + std::sin(v * 9.0f) * 2.0f);
        pixels_[size_t(y) * size_t(w) + size_t(x)] = {0.24f + grain, 0.15f + grain, 0.08f};
      }
    painted_ = frame;
  }

  engine::SynthVideo video_;
  std::vector<Streak> streaks_;
  std::vector<Rgb> pixels_;
  int64_t painted_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  engine::SynthVideo video;
  std::string out;
  bool rain = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      if (!out.empty()) return Usage("more than one output file");
      out = arg;
      continue;
    }
    if (i + 1 >= argc) return Usage("an option lacks its value");
    std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--width") {
      ok = Parse(value, video.width);
    } else if (arg == "--height") {
      ok = Parse(value, video.height);
    } else if (arg == "--seconds") {
      ok = Parse(value, video.seconds);
    } else if (arg == "--fps") {
      ok = Parse(value, video.fps);
    } else if (arg == "--codec") {
      video.codec = value;
    } else if (arg == "--pattern") {
      ok = value == "colours" || value == "colors" || value == "gradient" || value == "rain";
      if (value == "gradient") video.pattern = engine::SynthPattern::Gradient;
      rain = value == "rain";
    } else {
      return Usage("unknown option");
    }
    if (!ok) return Usage("bad option value");
  }
  if (out.empty()) return Usage("no output file");
  engine::SynthPaint paint;
  if (rain) paint = RainPainter(video);  // after the size options, which it paints for
  std::string error = engine::WriteSynthVideo(out, video, paint);
  if (!error.empty()) {
    std::fprintf(stderr, "make-test-video: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, %lld frames at %g fps\n", out.c_str(), video.width, video.height,
              static_cast<long long>(engine::SynthFrameCount(video)), video.fps);
  return 0;
}
