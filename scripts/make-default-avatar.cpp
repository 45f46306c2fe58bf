// make-default-avatar: writes the account picture shown while a player has none into the content folder.
//   make-default-avatar [CONTENT_DIR]   (default: content)
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/render/image.h"

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis, for smooth edges

// A head and shoulders on a round plate; x and y in -1..1, y downwards.
bool Plate(float x, float y) { return x * x + y * y < 0.98f; }
bool Figure(float x, float y) {
  bool head = x * x + (y + 0.22f) * (y + 0.22f) < 0.34f * 0.34f;
  bool shoulders =
      y > 0.28f && (x * x) / (0.62f * 0.62f) + ((y - 0.78f) * (y - 0.78f)) / (0.5f * 0.5f) < 1.0f;
  return Plate(x, y) && (head || shoulders);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path folder = content / "interface/menu";
  std::filesystem::create_directories(folder);
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int plate = 0, figure = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          float u = (float(x) + (float(sx) + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
          float v = (float(y) + (float(sy) + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
          plate += Plate(u, v) ? 1 : 0;
          figure += Figure(u, v) ? 1 : 0;
        }
      const float f = float(figure) / (kSamples * kSamples);
      uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
      // A slate plate with a pale figure on it.
      p[0] = uint8_t(std::lround(74 + (205 - 74) * f));
      p[1] = uint8_t(std::lround(86 + (212 - 86) * f));
      p[2] = uint8_t(std::lround(110 + (224 - 110) * f));
      p[3] = uint8_t(plate * 255 / (kSamples * kSamples));
    }
  std::filesystem::path file = folder / "DefaultAvatar.png";
  if (!engine::WritePng(file.string(), kSize, kSize, rgba)) {
    std::cerr << "make-default-avatar: cannot write " << file << "\n";
    return 1;
  }
  std::cout << "default avatar written to " << file << "\n";
  return 0;
}
