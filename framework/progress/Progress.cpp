/*
 * Formats a slot's save time for display, cut off after the requested number of parts.
 */
#include "framework/progress/Progress.h"

std::string Progress::DateTimeToString(int detail) const {
  if (detail < 1 || detail > 6) return "";
  const int parts[] = {saveTime.year, saveTime.month,  saveTime.day,
                       saveTime.hour, saveTime.minute, saveTime.second};
  static constexpr const char* kUnits[] = {"年", "月", "日", "点", "分", "秒"};
  std::string out;
  // Detail 4 gives year, month and day, a line break, then the hour, such as "9点".
  for (int i = 0; i < detail; ++i) {
    if (i == 3) out += "\n";  // the time of day goes on its own line
    out += std::to_string(parts[i]);
    out += kUnits[i];
  }
  return out;
}
