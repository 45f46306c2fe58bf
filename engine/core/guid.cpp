/*
 * Builds GUID texts from 16 random bytes and checks texts for the same layout. IsGuid tests the
 * shape alone, so it accepts any version and variant digits.
 */
#include "engine/core/guid.h"

#include "engine/platform/platform.h"

namespace engine {

std::string NewGuid() {
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char bytes[16];
  Random& random = Random::Get();
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random.Range(0, 256));
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // variant 1
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // At two digits a byte, the hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13,
    // 18 and 23, where IsGuid looks for them.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0f]);
  }
  return out;
}

bool IsGuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
