// Calendar date and time of day, with the stored text form "MM/dd/yyyy HH:mm:ss".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Nothing unless every field lies in its calendar range (leap years counted).
  bool Valid() const;
  // "MM/dd/yyyy HH:mm:ss" with leading zeros; an invalid value still formats field by field.
  std::string Format() const;
  // Exactly the form Format writes; anything else (or an impossible date) is nothing.
  static std::optional<DateTime> Parse(std::string_view text);

  bool operator==(const DateTime&) const = default;
};

int DaysInMonth(int year, int month);

}  // namespace engine
