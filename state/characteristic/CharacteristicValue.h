// Conversions of the loosely typed values that content and the console hand to statistics.
#pragma once

#include <optional>
#include <string>

#include "engine/core/type.h"

// The value as a number: nothing for a text that is no decimal number, a NaN or an entity.
// Nothing converts to 0, booleans to 1 and 0; texts are read independently of the locale.
std::optional<double> CharacteristicNumber(const engine::Value& value);
// A decimal text as a number (surrounding blanks allowed); nothing when it is not one.
std::optional<double> ReadDecimal(const std::string& text);
// The nearest 32-bit integer, a half going to the even neighbour; out-of-range values saturate.
int RoundToInt32(double number);
// The value as text: numbers in their shortest form, booleans "true"/"false", nothing as "".
std::optional<std::string> CharacteristicText(const engine::Value& value);
// The value as a boolean: numbers are true when not 0; texts "true"/"false" in any letter case.
std::optional<bool> CharacteristicBool(const engine::Value& value);
// For log lines.
std::string DescribeValue(const engine::Value& value);
