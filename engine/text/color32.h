// An 8-bit-per-channel RGBA colour, the format of label vertex colours.
#pragma once

#include <cstdint>

namespace engine {

// Four channel bytes, opaque white by default, that convert to and from one 32-bit number with red
// in the top byte and alpha in the lowest.
struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  // 0xRRGGBBAA
  static constexpr Color32 FromHex(uint32_t rgba) {
    // Each cast keeps the low eight bits: 0x11223344 gives r 0x11, g 0x22, b 0x33 and a 0x44.
    return {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
  }
  constexpr uint32_t hex() const {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
  }
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
