#include "framework/condition/ConditionType.h"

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
