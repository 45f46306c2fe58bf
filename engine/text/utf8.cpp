/*
 * Converts between UTF-8 bytes and code points. Decoding and counting both advance through
 * DecodeOne, so they agree on how malformed input splits into replacement characters. Encoding
 * goes through AppendUtf8 for single characters and whole strings alike.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace engine {
namespace {

// Decodes one code point at text[pos]; returns the bytes it used (at least 1).
size_t DecodeOne(std::string_view text, size_t pos, char32_t& out) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  int length = 0;
  char32_t value = 0;
  // The second byte's range is narrower for some leads: this rejects overlongs, surrogates and > U+10FFFF.
  uint8_t lo = 0x80, hi = 0xBF;
  // Leads 0xC0, 0xC1 and those above 0xF4 match no branch, nor do stray continuation bytes; each
  // is replaced on its own.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    out = kReplacementChar;
    return 1;
  }
  size_t used = 1;
  for (int k = 1; k < length; ++k) {
    if (pos + used >= text.size()) {
      out = kReplacementChar;
      return used;
    }
    const uint8_t b = byte(pos + used);
    const uint8_t min = k == 1 ? lo : 0x80;
    const uint8_t max = k == 1 ? hi : 0xBF;
    // The offending byte is not consumed, since it may start the next character: E2 82 41 gives
    // U+FFFD and then 'A'.
    if (b < min || b > max) {
      out = kReplacementChar;
      return used;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (b & 0x3F);
    ++used;
  }
  out = value;
  return used;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp;
    pos += DecodeOne(text, pos, cp);
    out.push_back(cp);
  }
  return out;
}

size_t CountCodePoints(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    char32_t cp;
    pos += DecodeOne(text, pos, cp);
  }
  return count;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replacing these first means the branches below never write bytes that DecodeOne would reject.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) AppendUtf8(out, cp);
  return out;
}

}  // namespace engine
