// make-ending-pictures: writes the placeholder ending pictures (PNG) of the sample content.
//   make-ending-pictures OUT_DIR
// Each picture is a soft two-colour gradient with a band, so the endings are told apart at a glance.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace {

struct Picture {
  const char* name;
  unsigned char top[3];
  unsigned char bottom[3];
};

constexpr int kWidth = 320;
constexpr int kHeight = 180;

bool Write(const std::string& folder, const Picture& p) {
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    const float t = float(y) / float(kHeight - 1);
    const bool band = y > kHeight * 5 / 8 && y < kHeight * 6 / 8;
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* px = &rgba[(size_t(y) * kWidth + size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) {
        float v = float(p.top[c]) * (1 - t) + float(p.bottom[c]) * t;
        if (band) v = v * 0.5f + 127.0f;
        px[c] = uint8_t(v);
      }
      px[3] = 255;
    }
  }
  return engine::WritePng(folder + "/" + p.name + ".png", kWidth, kHeight, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-ending-pictures OUT_DIR\n");
    return 2;
  }
  const Picture pictures[] = {
      {"Dawn", {250, 214, 160}, {120, 160, 220}},
      {"Fall", {40, 30, 50}, {150, 20, 30}},
  };
  for (const Picture& p : pictures)
    if (!Write(argv[1], p)) return 1;
  return 0;
}
