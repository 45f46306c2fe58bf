// make-story-media: writes the story screen's placeholder pictures and ticks into the content folder.
//   make-story-media [CONTENT_DIR]   (default: content)
// The two story videos come from the video tool:
//   make-test-video content/interface/media/Rain.mp4 --width 320 --height 180 --seconds 2 --fps 15 --pattern
//   rain make-test-video content/interface/media/Dawn.mp4 --width 320 --height 180 --seconds 1.5 --fps 10
//   --pattern gradient
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/tone.h"
#include "engine/render/image.h"

namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Paints every pixel with `paint(x, y)`, x and y in 0..1 from the top-left.
bool WritePicture(const std::filesystem::path& file, int width, int height,
                  const std::function<Rgb(float, float)>& paint) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb c = paint((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
      uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[3] = 255;
    }
  return engine::WritePng(file.string(), width, height, rgba);
}

bool Inside(float x, float y, float x0, float y0, float x1, float y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// A rainy bookshop at night: shelves of coloured spines under a dim lamp.
Rgb Bookshop(float x, float y) {
  Rgb wall = Mix({0.07f, 0.06f, 0.09f}, {0.16f, 0.12f, 0.09f}, y);
  float lamp = std::exp(-((x - 0.5f) * (x - 0.5f) + (y - 0.15f) * (y - 0.15f)) * 12.0f);
  wall = Mix(wall, {0.95f, 0.80f, 0.45f}, lamp * 0.35f);
  for (float shelf : {0.35f, 0.6f, 0.85f}) {
    if (Inside(x, y, 0.05f, shelf, 0.95f, shelf + 0.02f)) return {0.30f, 0.18f, 0.08f};
    if (Inside(x, y, 0.05f, shelf - 0.18f, 0.95f, shelf)) {
      int spine = int(x * 60.0f);
      float h = 0.05f + 0.13f * float((spine * 37) % 11) / 10.0f;
      if (y > shelf - h && spine % 7 != 3) {
        static const Rgb kSpines[] = {
            {0.55f, 0.15f, 0.12f}, {0.15f, 0.35f, 0.25f}, {0.20f, 0.25f, 0.50f}, {0.60f, 0.50f, 0.20f}};
        return Mix(kSpines[(spine * 5) % 4], wall, 0.6f);
      }
    }
  }
  return wall;
}

// A closed wooden door with a brass lock.
Rgb Door(float x, float y) {
  Rgb wall = Mix({0.18f, 0.17f, 0.20f}, {0.10f, 0.09f, 0.11f}, y);
  if (Inside(x, y, 0.32f, 0.12f, 0.68f, 0.98f)) {
    float grain = 0.03f * std::sin(x * 90.0f + std::sin(y * 7.0f) * 3.0f);
    Rgb wood{0.36f + grain, 0.22f + grain, 0.11f};
    if (std::hypot((x - 0.61f) * 1.8f, y - 0.58f) < 0.025f) return {0.85f, 0.68f, 0.30f};
    if (Inside(x, y, 0.36f, 0.18f, 0.64f, 0.50f) || Inside(x, y, 0.36f, 0.56f, 0.64f, 0.92f))
      return Mix(wood, {0.20f, 0.12f, 0.06f}, 0.25f);
    return wood;
  }
  return wall;
}

// Morning over wet roofs.
Rgb Morning(float x, float y) {
  Rgb sky = Mix({0.98f, 0.78f, 0.50f}, {0.35f, 0.45f, 0.70f}, std::clamp(1.0f - y * 1.6f, 0.0f, 1.0f));
  float sun = std::hypot((x - 0.7f) * 1.8f, y - 0.62f);
  if (sun < 0.08f) return {1.0f, 0.93f, 0.75f};
  sky = Mix(sky, {1.0f, 0.85f, 0.6f}, std::exp(-sun * sun * 30.0f) * 0.6f);
  float roof = 0.68f + 0.06f * std::fabs(std::sin(x * 9.0f));
  if (y > roof) return Mix({0.16f, 0.14f, 0.18f}, {0.06f, 0.05f, 0.08f}, (y - roof) * 3.0f);
  return sky;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(argc > 1 ? argv[1] : "content") / "interface" / "media";
  std::error_code ec;
  fs::create_directories(root, ec);
  int failures = 0;
  auto report = [&](bool ok, const fs::path& file) {
    std::cout << (ok ? "wrote " : "FAILED ") << file.string() << "\n";
    if (!ok) ++failures;
  };

  report(WritePicture(root / "Bookshop.png", 320, 180, Bookshop), root / "Bookshop.png");
  report(WritePicture(root / "Door.png", 320, 180, Door), root / "Door.png");
  report(WritePicture(root / "Morning.png", 320, 180, Morning), root / "Morning.png");

  struct Tick {
    const char* file;
    double seconds;
    double pitch;
    float amplitude;
  };
  // A line break's tick, and the dialogue box's two alternating letter ticks.
  const Tick ticks[] = {{"LineBreak.wav", 0.06, 660, 0.35f},
                        {"Letter1.wav", 0.025, 1480, 0.2f},
                        {"Letter2.wav", 0.025, 1240, 0.2f}};
  for (const Tick& t : ticks) {
    engine::Tone tone;
    tone.seconds = t.seconds;
    tone.pitch = t.pitch;
    tone.amplitude = t.amplitude;
    report(engine::WriteToneWav((root / t.file).string(), tone), root / t.file);
  }
  return failures == 0 ? 0 : 1;
}
