/*
 * Prepares record texts and save times for comparing, storing and showing: it filters names, reads
 * and writes time stamps, and builds the Chinese date text.
 */
#include "framework/archive/RecordText.h"

#include <exception>

#include "engine/platform/platform.h"
#include "engine/text/utf8.h"

std::string FilterSurrogates(std::string_view text) {
  try {
    std::u32string kept;
    for (char32_t c : engine::DecodeUtf8(text))
      if (c <= 0xFFFF && c != engine::kReplacementChar) kept.push_back(c);
    return engine::EncodeUtf8(kept);
  } catch (const std::exception&) {
    // If decoding or encoding throws, the caller gets the text unfiltered.
    return std::string(text);
  }
}

std::optional<engine::DateTime> ReadSaveTime(std::string_view saveTime) {
  return engine::DateTime::Parse(saveTime);
}

std::string NowSaveTime() { return engine::Platform::Get().LocalNow().Format(); }

std::string DateTimeToChinese(const std::optional<engine::DateTime>& date, int detail) {
  if (!date || detail < 1 || detail > 6) return {};
  const engine::DateTime& d = *date;
  // Each level adds one unit: detail 3 for 5 March 2024 gives "2024年3月5日".
  std::string out = std::to_string(d.year) + "年";
  if (detail >= 2) out += std::to_string(d.month) + "月";
  if (detail >= 3) out += std::to_string(d.day) + "日";
  if (detail >= 4) out += "\n" + std::to_string(d.hour) + "点";
  if (detail >= 5) out += std::to_string(d.minute) + "分";
  if (detail >= 6) out += std::to_string(d.second) + "秒";
  return out;
}
