// How the links of a condition chain join, the kinds of value a link compares, and the chain rule itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/enum_values.h"

enum class ConditionType { And = 0, Or = 1 };
ENGINE_ENUM_VALUES(ConditionType, And, Or)

enum class DataValueType { Int = 0, Float = 1, Bool = 2, String = 3 };
ENGINE_ENUM_VALUES(DataValueType, Int, Float, Bool, String)

enum class RelationalType { Equal = 0, Greater = 1, GreaterEqual = 2, Less = 3, LessEqual = 4, NotEqual = 5 };
ENGINE_ENUM_VALUES(RelationalType, Equal, Greater, GreaterEqual, Less, LessEqual, NotEqual)

// The one chain rule of every condition kind: left to right from false; a failing And answers false and a
// holding Or answers true at once (later links are not evaluated); otherwise the last And/Or link decides.
// `holds(link)` evaluates a link; `typeOf(link)` gives how it joins (other values are passed over).
template <class Links, class TypeOf, class Holds>
bool ChainResult(const Links& links, TypeOf typeOf, Holds holds) {
  bool result = false;
  for (const auto& link : links) {
    ConditionType type = typeOf(link);
    if (type == ConditionType::And) {
      if (!holds(link)) return false;
      result = true;
    } else if (type == ConditionType::Or) {
      if (holds(link)) return true;
      result = false;
    }
  }
  return result;
}

// Stored value on the left, the link's value on the right. Unknown relations are false.
template <class T>
bool Relate(const T& stored, const T& value, RelationalType relation) {
  switch (relation) {
    case RelationalType::Equal:
      return stored == value;
    case RelationalType::Greater:
      return stored > value;
    case RelationalType::GreaterEqual:
      return stored >= value;
    case RelationalType::Less:
      return stored < value;
    case RelationalType::LessEqual:
      return stored <= value;
    case RelationalType::NotEqual:
      return stored != value;
  }
  return false;
}

// Texts compare ordinally, by character code; an absent text sorts before every text and equals none.
bool RelateText(const std::optional<std::string>& stored, const std::string& value, RelationalType relation);
