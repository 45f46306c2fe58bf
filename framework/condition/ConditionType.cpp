/*
 * Compares texts for condition links and tells whether a key is usable. RelateText reduces the
 * comparison to a sign, which Relate then sets against zero.
 */
#include "framework/condition/ConditionType.h"

#include "engine/text/utf8.h"

bool RelateText(const std::optional<std::string>& stored, const std::string& value, RelationalType relation) {
  // std::string compares code units as unsigned bytes: UTF-8 byte order is code point order.
  int order = -1;
  // An absent text keeps -1, so Less, LessEqual and NotEqual hold and the other three relations
  // fail.
  if (stored) {
    int c = stored->compare(value);
    order = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return Relate(order, 0, relation);
}

bool IsBlankKey(std::string_view key) {
  for (char32_t c : engine::DecodeUtf8(key)) {
    bool space = c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
                 (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
                 c == 0x3000;
    if (!space) return false;
  }
  // An empty key gets here without a single character tested, so it counts as blank.
  return true;
}
