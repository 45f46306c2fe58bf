// make-test-video: writes a generated clip (test media, placeholder launch and return videos, the story's).
//   make-test-video OUT.mp4 [--width W] [--height H] [--seconds S] [--fps F]
//                   [--pattern colours|gradient|rain|station|pages] [--codec NAME]
// The container follows OUT's extension (.mp4, .mkv, .avi, ...); the codec defaults to mpeg4.
// The story's painted videos, each in one command:
//   make-test-video content/interface/media/Rain.mp4 --width 320 --height 180
//                   --seconds 2 --fps 15 --pattern rain
//   make-test-video content/Videos/Endings/RainReunion.mp4 --width 320 --height 180
//                   --seconds 3 --fps 15 --pattern station
//   make-test-video content/Videos/Endings/Lost.mp4 --width 320 --height 180
//                   --seconds 2 --fps 15 --pattern pages
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/video/synth.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "make-test-video: %s\n"
               "usage: make-test-video OUT [--width W] [--height H] [--seconds S] [--fps F]\n"
               "                       [--pattern colours|gradient|rain|station|pages] [--codec NAME]\n",
               why);
  return 2;
}

// Succeeds only if the whole text is one number: "320" passes, while "320px", "+5" and an empty
// text fail. from_chars ignores the locale, so the decimal sign is always a point.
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

// Whole-number hash of a cell, for roofs, lit windows and the like.
uint32_t Hash(int a, int b) {
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

float Glow(float u, float v, float cu, float cv, float spread) {
  return std::exp(-((u - cu) * (u - cu) * 1.8f + (v - cv) * (v - cv)) * spread);
}

const Rgb kLampLight{0.95f, 0.75f, 0.40f};

// The story's painted clips. Everything that moves does so a whole number of times per clip, so each
// one loops without a jump.
//   window:  rain falling past the shop window at night, the street lamp and the houses behind the glass
//   station: the rainy platform under a lamp, the last bus waiting, two people under one umbrella
//   pages:   an open diary whose blank pages turn and turn while the light closes in
enum class Picture { Window, Station, Pages };

class Painter {
 public:
  Painter(const engine::SynthVideo& video, Picture picture) : video_(video), picture_(picture) {
    Lcg random{20260307u};
    if (picture == Picture::Pages) return;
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

  static bool WindowFrame(float u, float v) {
    const float edge = 0.06f, bar = 0.018f;
    return u < edge || u > 1 - edge || v < edge * 1.6f || v > 1 - edge * 1.6f || std::fabs(u - 0.5f) < bar ||
           std::fabs(v - 0.46f) < bar * 1.6f;
  }

  // The street behind the shop window, before the rain.
  static Rgb Street(float u, float v) {
    Rgb sky = Mix({0.02f, 0.03f, 0.08f}, {0.08f, 0.10f, 0.17f}, v);
    const float lamp = Glow(u, v, 0.74f, 0.30f, 30.0f);
    const int house = int(u * 6.0f);
    const float roof = 0.52f + 0.12f * float(Hash(house, 1) % 100) / 100.0f;
    if (v >= 0.88f) return Mix({0.05f, 0.05f, 0.08f}, {0.40f, 0.32f, 0.20f}, lamp * 0.7f);  // wet pavement
    if (v > roof) {
      Rgb wall = Mix({0.05f, 0.05f, 0.07f}, {0.08f, 0.07f, 0.09f}, float(Hash(house, 2) % 100) / 100.0f);
      const float cu = u * 30.0f, cv = v * 18.0f;
      if (Hash(int(cu), int(cv)) % 9 == 0 && std::fmod(cu, 1.0f) > 0.3f && std::fmod(cv, 1.0f) > 0.35f)
        wall = {0.50f, 0.38f, 0.18f};
      return Mix(wall, kLampLight, lamp * 0.3f);
    }
    if (std::fabs(u - 0.74f) < 0.006f && v > 0.30f) return {0.12f, 0.12f, 0.13f};  // the lamp post
    return Mix(sky, kLampLight, lamp * 0.85f);
  }

  // The platform at night: the lamp on the left, the bus on the right, before the rain.
  static Rgb Platform(float u, float v) {
    const float lamp = Glow(u, v, 0.36f, 0.22f, 14.0f);
    Rgb c = Mix({0.02f, 0.03f, 0.08f}, {0.07f, 0.08f, 0.14f}, v);
    if (u > 0.58f && u < 0.97f && v > 0.38f && v < 0.80f) {  // the bus, its windows lit
      c = {0.16f, 0.26f, 0.30f};
      if (v > 0.45f && v < 0.60f && std::fmod((u - 0.60f) * 14.0f, 1.0f) < 0.78f && u < 0.95f)
        c = {0.85f, 0.78f, 0.52f};
      if (v > 0.74f) c = {0.06f, 0.07f, 0.08f};
    }
    if (v > 0.80f) c = Mix({0.10f, 0.10f, 0.12f}, {0.22f, 0.20f, 0.18f}, (v - 0.80f) * 4.0f);  // the platform
    c = Mix(c, kLampLight, lamp * 0.8f);
    if (std::fabs(u - 0.36f) < 0.008f && v > 0.24f && v < 0.80f) c = {0.10f, 0.10f, 0.11f};  // the lamp post
    return c;
  }

  // Two people under one umbrella in the lamp light, painted over the rain.
  static bool Couple(float u, float v, Rgb& c) {
    const Rgb dark{0.03f, 0.03f, 0.05f};
    const float du = (u - 0.42f) / 0.11f, dv = (v - 0.53f) / 0.07f;
    if (du * du + dv * dv < 1.0f && v < 0.53f) {
      c = {0.50f, 0.12f, 0.15f};  // the umbrella
      return true;
    }
    if (std::fabs(u - 0.42f) < 0.003f && v >= 0.53f && v < 0.60f) {
      c = dark;
      return true;
    }
    for (float x : {0.39f, 0.45f}) {
      const float head = std::hypot((u - x) * 1.78f, v - 0.585f);
      if (head < 0.03f || (std::fabs(u - x) < 0.021f && v > 0.61f && v < 0.80f)) {
        c = dark;
        return true;
      }
    }
    return false;
  }

  // The open diary seen from above, one blank page turning over; the room darkens and brightens once.
  static Rgb Pages(float u, float v, float t) {
    const float pi = 3.14159265f;
    const float light = 0.55f + 0.45f * std::cos(2.0f * pi * t);
    const float vignette =
        std::clamp(1.0f - std::hypot((u - 0.5f) * 1.4f, v - 0.5f) * (2.2f - light), 0.0f, 1.0f);
    Rgb c = Mix({0.02f, 0.02f, 0.03f}, {0.14f, 0.10f, 0.07f}, vignette);
    const float top = 0.18f, bottom = 0.86f, spine = 0.5f, half = 0.34f;
    const Rgb paper{0.90f, 0.87f, 0.78f};
    if (v > top && v < bottom && std::fabs(u - spine) < half) {
      const float fold = std::exp(-std::fabs(u - spine) * 40.0f) * 0.35f;  // shade along the spine
      c = Mix(Mix(paper, {0.45f, 0.40f, 0.32f}, fold), {0.02f, 0.02f, 0.03f}, 1.0f - vignette * 0.9f);
    }
    // The turning page: its free edge sweeps from the right to the left over the clip, twice.
    const float turn = std::fmod(t * 2.0f, 1.0f);
    const float edge = spine + half * std::cos(pi * turn);
    const float lift = std::sin(pi * turn) * 0.06f;
    const float lo = std::min(spine, edge), hi = std::max(spine, edge);
    if (u > lo && u < hi && v > top - lift && v < bottom - lift) {
      const float shade = 0.75f + 0.25f * std::fabs(std::cos(pi * turn));
      c = Mix(Mix(paper, {0.0f, 0.0f, 0.0f}, 1.0f - shade), {0.02f, 0.02f, 0.03f}, 1.0f - vignette * 0.9f);
    }
    return c;
  }

  void Paint(int64_t frame) {
    const int w = video_.width, h = video_.height;
    const float t = float(double(frame) / double(std::max<int64_t>(1, engine::SynthFrameCount(video_))));
    auto at = [&](int x, int y) -> Rgb& { return pixels_[size_t(y) * size_t(w) + size_t(x)]; };
    auto each = [&](auto&& paint) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) paint(x, y, (float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
    };
    pixels_.assign(size_t(w) * size_t(h), Rgb{});
    each([&](int x, int y, float u, float v) {
      at(x, y) = picture_ == Picture::Window    ? Street(u, v)
                 : picture_ == Picture::Station ? Platform(u, v)
                                                : Pages(u, v, t);
    });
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
          at(x, y) = Mix(at(x, y), {0.75f, 0.80f, 0.90f}, cover * s.bright * along);
        }
      }
    }
    each([&](int x, int y, float u, float v) {
      if (picture_ == Picture::Window && WindowFrame(u, v)) {
        const float grain = 0.025f * std::sin(u * 160.0f + std::sin(v * 9.0f) * 2.0f);
        at(x, y) = {0.24f + grain, 0.15f + grain, 0.08f};
      }
      if (picture_ == Picture::Station) {
        Rgb c;
        if (Couple(u, v, c)) at(x, y) = Mix(c, kLampLight, Glow(u, v, 0.36f, 0.22f, 14.0f) * 0.25f);
      }
    });
    painted_ = frame;
  }

  engine::SynthVideo video_;
  Picture picture_;
  std::vector<Streak> streaks_;
  std::vector<Rgb> pixels_;
  int64_t painted_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  engine::SynthVideo video;
  std::string out;
  std::optional<Picture> picture;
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
      ok = value == "colours" || value == "colors" || value == "gradient" || value == "rain" ||
           value == "station" || value == "pages";
      if (value == "gradient") video.pattern = engine::SynthPattern::Gradient;
      if (value == "rain") picture = Picture::Window;
      if (value == "station") picture = Picture::Station;
      if (value == "pages") picture = Picture::Pages;
    } else {
      return Usage("unknown option");
    }
    if (!ok) return Usage("bad option value");
  }
  if (out.empty()) return Usage("no output file");
  engine::SynthPaint paint;
  if (picture) paint = Painter(video, *picture);  // after the size options, which it paints for
  std::string error = engine::WriteSynthVideo(out, video, paint);
  if (!error.empty()) {
    std::fprintf(stderr, "make-test-video: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, %lld frames at %g fps\n", out.c_str(), video.width, video.height,
              static_cast<long long>(engine::SynthFrameCount(video)), video.fps);
  return 0;
}
