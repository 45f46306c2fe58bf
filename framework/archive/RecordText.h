// Texts of reached records: the name filter for characters outside the basic plane, and Chinese save dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/datetime.h"

// Drops every code point above U+FFFF (what would be a surrogate pair) and U+FFFD (so malformed bytes
// go too); everything else stays in order. Names are compared after this filter.
std::string FilterSurrogates(std::string_view text);

// The stored save time as a date, or nothing when it is empty or not in the stored form.
std::optional<engine::DateTime> ReadSaveTime(std::string_view saveTime);
// The current local time in the stored form "MM/dd/yyyy HH:mm:ss".
std::string NowSaveTime();

// detail 1..6: "{0}年" up to "{0}年{1}月{2}日\n{3}点{4}分{5}秒", numbers without leading zeros;
// any other detail, or no date, gives the empty text.
std::string DateTimeToChinese(const std::optional<engine::DateTime>& date, int detail);
