// UTF-8 text as code points: decoding with U+FFFD for malformed bytes, encoding and counting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Each malformed sequence (the longest valid prefix of one, or a stray byte) becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Code points above U+10FFFF and surrogates are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);
// The number of code points DecodeUtf8 would give.
size_t CountCodePoints(std::string_view text);

}  // namespace engine
