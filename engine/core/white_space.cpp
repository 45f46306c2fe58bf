#include "engine/core/white_space.h"

namespace engine {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsBlank(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    // Every white-space character fits in three bytes: a four-byte lead or a stray continuation
    // byte is something else, and so is a sequence cut short.
    if (extra == 3 || i + extra >= utf8.size()) return false;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) return false;
      c = (c << 6) | (cont & 0x3F);
    }
    // An over-long form is malformed, not the character it spells.
    if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800)) return false;
    if (!IsWhiteSpace(c)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace engine
