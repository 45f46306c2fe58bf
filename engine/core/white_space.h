// White space as the game's texts mean it, so every "empty or only white space" test agrees.
#pragma once

#include <string_view>

namespace engine {

// The Unicode white-space characters: tab to carriage return, space, next line, no-break space,
// ogham space mark, en quad to hair space, line and paragraph separators, narrow no-break space,
// medium mathematical space and ideographic space. Zero-width characters are not white space.
bool IsWhiteSpace(char32_t c);

// Empty, or only white space. Bytes that are not well-formed UTF-8 are never white space.
bool IsBlank(std::string_view utf8);

}  // namespace engine
