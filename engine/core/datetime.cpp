/*
 * Formats, parses and checks dates in a fixed 19-character form. Parse tests length and separators
 * first, which lets ReadDigits index without bounds checks. A non-digit comes back as -1, which
 * lies outside every field's range, so the one call to Valid rejects it along with impossible
 * dates.
 */
#include "engine/core/datetime.h"

namespace engine {
namespace {

// The sign is not counted in `width`, and longer values are not cut: -5 at width 2 gives "-05",
// 123 gives "123".
void AppendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = int(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

// Reads `width` decimal digits at `pos`; -1 when any is not a digit.
int ReadDigits(std::string_view text, size_t pos, size_t width) {
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// A month outside 1 to 12 gives 0, so no day fits it and the table is not indexed out of range.
// Century years need division by 400: February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateTime::Valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

std::string DateTime::Format() const {
  std::string out;
  out.reserve(19);
  AppendPadded(out, month, 2);
  out += '/';
  AppendPadded(out, day, 2);
  out += '/';
  AppendPadded(out, year, 4);
  out += ' ';
  AppendPadded(out, hour, 2);
  out += ':';
  AppendPadded(out, minute, 2);
  out += ':';
  AppendPadded(out, second, 2);
  return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // MM/dd/yyyy HH:mm:ss
  if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  DateTime d;
  d.month = ReadDigits(text, 0, 2);
  d.day = ReadDigits(text, 3, 2);
  d.year = ReadDigits(text, 6, 4);
  d.hour = ReadDigits(text, 11, 2);
  d.minute = ReadDigits(text, 14, 2);
  d.second = ReadDigits(text, 17, 2);
  if (!d.Valid()) return std::nullopt;
  return d;
}

}  // namespace engine
