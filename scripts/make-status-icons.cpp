// make-status-icons: writes the characteristic bars' icons (white shapes the look assets tint) into the
// content folder.
//   make-status-icons [CONTENT_DIR]   (default: content)
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace {

constexpr int kSize = 48;
constexpr int kSamples = 4;  // per axis, for smooth edges

// White where `inside(x, y)` holds (x and y in -1..1, y downwards), transparent elsewhere.
bool WriteIcon(const std::filesystem::path& file, const std::function<bool(float, float)>& inside) {
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          float u = (float(x) + (float(sx) + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
          float v = (float(y) + (float(sy) + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
          hits += inside(u, v) ? 1 : 0;
        }
      uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(hits * 255 / (kSamples * kSamples));
    }
  return engine::WritePng(file.string(), kSize, kSize, rgba);
}

// Life: a heart.
bool Heart(float x, float y) {
  float hx = x * 1.15f, hy = -(y * 1.15f) + 0.25f;
  float a = hx * hx + hy * hy - 0.6f;
  return a * a * a - hx * hx * hy * hy * hy < 0.0f;
}

// Health: a cross.
bool Cross(float x, float y) {
  return (std::fabs(x) < 0.28f && std::fabs(y) < 0.8f) || (std::fabs(y) < 0.28f && std::fabs(x) < 0.8f);
}

// Strength: a lightning bolt, two slanted bands that meet in the middle.
bool Bolt(float x, float y) {
  bool upper = y >= -0.85f && y <= 0.1f && std::fabs(x - (0.35f + 0.45f * y)) < 0.22f;
  bool lower = y >= -0.1f && y <= 0.85f && std::fabs(x - (-0.35f + 0.45f * y)) < 0.22f;
  bool joint = std::fabs(y) < 0.12f && x > -0.45f && x < 0.45f;
  return upper || lower || joint;
}

// Mind: an eye.
bool Eye(float x, float y) {
  float lid = 0.55f * (1.0f - x * x / 0.81f);
  bool almond = std::fabs(x) < 0.9f && std::fabs(y) < lid;
  float r = std::hypot(x, y);
  bool iris = r < 0.34f && r > 0.16f;
  return almond && (r >= 0.34f || iris);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path folder = content / "state/characteristic/icons";
  std::filesystem::create_directories(folder);
  bool ok = WriteIcon(folder / "Life.png", Heart) && WriteIcon(folder / "Health.png", Cross) &&
            WriteIcon(folder / "Strength.png", Bolt) && WriteIcon(folder / "Mind.png", Eye);
  if (!ok) {
    std::cerr << "make-status-icons: cannot write into " << folder << "\n";
    return 1;
  }
  std::cout << "icons written to " << folder << "\n";
  return 0;
}
