// GUID texts: 36 lower-case hexadecimal digits and hyphens (8-4-4-4-12), drawn from the world's random
// source.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A new random (version 4) GUID; seeding engine::Random makes the sequence repeat.
std::string NewGuid();
// Whether `text` has the 8-4-4-4-12 lower-case hexadecimal form.
bool IsGuid(std::string_view text);

}  // namespace engine
