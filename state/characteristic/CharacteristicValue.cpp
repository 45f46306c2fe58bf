/*
 * Converts a variant value to a number, a text, a boolean or a log description. Each converter
 * tries the alternatives in turn and answers nullopt when none fits, which callers must treat as a
 * refusal. Rounding is a separate step, so Float statistics can use the same number conversion as
 * Int ones.
 */
#include "state/characteristic/CharacteristicValue.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(blanks);
  // A blank text has no first character to keep, and substr would throw on npos.
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(blanks);
  return text.substr(b, e - b + 1);
}

std::string FloatText(float number) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, number);
  return std::string(buf, r.ptr);
}

}  // namespace

std::optional<double> ReadDecimal(const std::string& text) {
  std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars does not accept a leading plus, so one is skipped by hand. The next test refuses a
  // lone "+" and a doubled one such as "++5".
  if (*first == '+') ++first;
  if (first == last || *first == '+') return std::nullopt;
  double number = 0;
  auto r = std::from_chars(first, last, number, std::chars_format::general);
  // Comparing the end pointer refuses "12abc", where parsing stops at the "a". The finite test is
  // needed because from_chars also reads "inf" and "nan".
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<double> CharacteristicNumber(const engine::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
  if (auto* i = std::get_if<int>(&value)) return double(*i);
  if (auto* f = std::get_if<float>(&value)) {
    // Only NaN is refused; an infinite float passes and is later saturated by RoundToInt32 or
    // clamped by the statistic.
    if (std::isnan(*f)) return std::nullopt;
    return double(*f);
  }
  if (auto* s = std::get_if<std::string>(&value)) return ReadDecimal(*s);
  return std::nullopt;
}

int RoundToInt32(double number) {
  // NaN and the limits are handled before the cast, because converting a double that does not fit
  // an int is undefined. Further down, 2.5 gives 2 and 3.5 gives 4.
  if (std::isnan(number)) return 0;
  if (number >= double(INT_MAX)) return INT_MAX;
  if (number <= double(INT_MIN)) return INT_MIN;
  return int(std::nearbyint(number));  // the default rounding mode sends halves to even
}

std::optional<std::string> CharacteristicText(const engine::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return std::string();
  if (auto* b = std::get_if<bool>(&value)) return std::string(*b ? "true" : "false");
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return std::nullopt;
}

std::optional<bool> CharacteristicBool(const engine::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return false;
  if (auto* b = std::get_if<bool>(&value)) return *b;
  if (auto* i = std::get_if<int>(&value)) return *i != 0;
  if (auto* f = std::get_if<float>(&value)) {
    // NaN compares as different from 0, so without this test it would count as true.
    if (std::isnan(*f)) return std::nullopt;
    return *f != 0.0f;
  }
  if (auto* s = std::get_if<std::string>(&value)) {
    // Blanks and letter case are ignored, so " TRUE " is true. Other texts, "1" among them, fall
    // through to nullopt.
    std::string t = Trimmed(*s);
    for (char& c : t) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (t == "true") return true;
    if (t == "false") return false;
  }
  return std::nullopt;
}

std::string DescribeValue(const engine::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return "nothing";
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  if (auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  // The reference can outlive its entity, so the target is looked up before its type name is read.
  if (auto* e = std::get_if<engine::Ref<engine::Entity>>(&value)) {
    engine::Entity* target = e->get();
    return target ? "a " + target->Type().name : "a destroyed entity";
  }
  return "a value";
}
