// A quick reader of well-formed JSON text into the content tree.
#pragma once

#include <optional>
#include <string_view>

#include "engine/data/archive.h"

namespace engine {

// The tree of `text` exactly as the JSON library would build it (numbers of the same kinds, the last of a
// repeated member's values at its first place), read in one pass without keeping the text of each token.
// Nothing for anything it does not read plainly (malformed text, a byte order mark, a number that is out of
// range, text that is not UTF-8): the library's own parser then reads it and words the failure.
std::optional<Json> ReadJsonQuickly(std::string_view text);

}  // namespace engine
