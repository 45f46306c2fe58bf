// make-level-art: writes the side-scroller level's pictures into the content folder: a tile (white,
// tinted by each sprite), the runner's sheet of four running frames and a crouch, and the goal flag.
// Drawn on a 16-pixel grid and written 4 times larger, so a smoothing filter keeps the blocks sharp.
//   make-level-art [CONTENT_DIR]   (default: content)
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace {

using Paint = std::function<uint32_t(int x, int y)>;  // RGBA, 0: clear; x right, y down

constexpr int kScale = 4;

// `w` x `h` grid pixels, each written as kScale x kScale.
bool Write(const std::filesystem::path& file, int gw, int gh, const Paint& paint) {
  const int w = gw * kScale, h = gh * kScale;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = paint(x / kScale, y / kScale);
      uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(c >> 24);
      p[1] = uint8_t(c >> 16);
      p[2] = uint8_t(c >> 8);
      p[3] = uint8_t(c);
    }
  return engine::WritePng(file.string(), w, h, rgba);
}

// A 16-pixel block: white with a soft darker rim, so laid side by side the tiles read as bricks.
uint32_t Tile(int x, int y) {
  bool rim = x == 0 || y == 0 || x == 15 || y == 15;
  bool mortar = y == 8 || (y < 8 ? x == 8 : (x == 3 || x == 12));
  if (rim || mortar) return 0xb8b8b8ffu;
  return 0xffffffffu;
}

// The runner, 16 x 24 pixels a frame, facing right: head, body, and legs at the frame's stride.
uint32_t Runner(int frame, int x, int y) {
  const uint32_t skin = 0xf2c89bffu, shirt = 0xd9483bffu, trousers = 0x2f4f8fffu, eye = 0x202020ffu;
  if (frame == 4) y -= 6;  // crouched: everything lower, the legs folded
  if (y >= 2 && y < 8 && x >= 5 && x < 11) return (x == 9 && y == 4) ? eye : skin;
  if (y >= 8 && y < 15 && x >= 4 && x < 12) return shirt;
  if (frame == 4) return (y >= 15 && y < 18 && x >= 3 && x < 13) ? trousers : 0u;
  // Legs: two slanted strokes whose spread follows the stride.
  static const float kStride[] = {0.0f, 3.0f, 0.0f, -3.0f};
  const float s = kStride[frame];
  for (int leg = -1; leg <= 1; leg += 2) {
    if (y < 15 || y >= 24) continue;
    const float t = float(y - 15) / 8.0f;
    const float cx = 8.0f + float(leg) * (1.5f + s * t);
    if (std::fabs(float(x) + 0.5f - cx) < 1.5f) return trousers;
  }
  return 0u;
}

// The goal: a pole and a flag.
uint32_t Flag(int x, int y) {
  if (x >= 2 && x < 4) return 0xe0e0e0ffu;
  if (y >= 2 && y < 12 && x >= 4 && x < 4 + (12 - std::abs(y - 7)) && x < 15) return 0x3fbf5fffu;
  return 0u;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "Images" / "Level";
  std::filesystem::create_directories(dir);
  bool ok = Write(dir / "Tile.png", 16, 16, Tile);
  ok = Write(dir / "Runner.png", 16 * 5, 24, [](int x, int y) { return Runner(x / 16, x % 16, y); }) && ok;
  ok = Write(dir / "Flag.png", 16, 32, [](int x, int y) { return y < 32 ? Flag(x, y) : 0u; }) && ok;
  if (!ok) {
    std::cerr << "make-level-art: could not write into " << dir << "\n";
    return 1;
  }
  std::cout << "make-level-art: wrote " << dir << "\n";
  return 0;
}
