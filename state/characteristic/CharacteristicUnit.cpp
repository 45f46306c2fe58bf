/*
 * Does the arithmetic and type handling of one statistic. AddValue and LessValue hand the amount
 * to the scene's manager, while SetValue, Add and Less write the fields directly and raise no
 * notice. The direct changes follow a fixed order: convert the input, refuse it if that fails,
 * keep the old values, then write. A refusal thus leaves both the value and the last-value copies
 * as they were. Numeric results are held between 0 and the maximum.
 */
#include "state/characteristic/CharacteristicUnit.h"

#include <cstdint>

#include "engine/core/log.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/CharacteristicValue.h"

namespace {

// Low bound last, so the result is never below 0 even when content gives a negative maximum.
int64_t ClampInt(int64_t v, int64_t max) {
  // With v = 5 and max = -3 this gives -3 and then 0; testing the low bound first would leave -3.
  if (v > max) v = max;
  if (v < 0) v = 0;
  return v;
}

// A NaN would fail both comparisons and pass through, so callers rely on CharacteristicNumber
// having refused it.
float ClampFloat(float v, float max) {
  if (v > max) v = max;
  if (v < 0) v = 0;
  return v;
}

}  // namespace

void CharacteristicUnit::AddValue(float amount) {
  CharacteristicManager::Instance()->AddData(this, engine::Value(amount));
}

void CharacteristicUnit::LessValue(float amount) {
  CharacteristicManager::Instance()->LessData(this, engine::Value(amount));
}

// Must run before the new value is written, since the change labels show intvalue minus
// IntvalueLast. All four fields are copied whatever the kind, so the fields that are not in use
// compare as unchanged.
void CharacteristicUnit::KeepLastValues() {
  IntvalueLast = intvalue;
  FloatvalueLast = floatvalue;
  StringvalueLast = stringvalue;
  BoolvalueLast = boolvalue;
}

// A failed conversion breaks out to the shared warning at the end. Negative numbers are accepted
// here, unlike in Change, and clamp to 0. For an Int with maximum 100, the text "7.5" becomes 8
// and 150 becomes 100.
bool CharacteristicUnit::SetValue(const engine::Value& value) {
  switch (type) {
    case ::CharacteristicType::Int:
    case ::CharacteristicType::Float: {
      std::optional<double> n = CharacteristicNumber(value);
      if (!n) break;
      KeepLastValues();
      if (type == ::CharacteristicType::Int)
        intvalue = int(ClampInt(RoundToInt32(*n), intvalueMax));
      else
        floatvalue = ClampFloat(float(*n), floatvalueMax);
      return true;
    }
    case ::CharacteristicType::String: {
      std::optional<std::string> t = CharacteristicText(value);
      if (!t) break;
      KeepLastValues();
      stringvalue = *t;
      return true;
    }
    case ::CharacteristicType::Boolean: {
      std::optional<bool> b = CharacteristicBool(value);
      if (!b) break;
      KeepLastValues();
      boolvalue = *b;
      return true;
    }
    default:
      engine::LogWarning("CharacteristicUnit '" + name + "': unknown kind " + std::to_string(int(type)) +
                         "; the value is left unchanged");
      return false;
  }
  engine::LogWarning("CharacteristicUnit '" + name + "': cannot set " + DescribeValue(value) +
                     " on this statistic; the value is left unchanged");
  return false;
}

bool CharacteristicUnit::Change(const engine::Value& value, int sign, const char* what) {
  // Answering true here still lets the manager raise its notice, although the value stays the
  // same.
  if (type == ::CharacteristicType::String || type == ::CharacteristicType::Boolean) {
    KeepLastValues();  // texts and switches do not count up or down
    return true;
  }
  if (type != ::CharacteristicType::Int && type != ::CharacteristicType::Float) {
    engine::LogWarning("CharacteristicUnit '" + name + "': unknown kind " + std::to_string(int(type)) +
                       "; the value is left unchanged");
    return false;
  }
  std::optional<double> n = CharacteristicNumber(value);
  if (!n) {
    engine::LogWarning("CharacteristicUnit '" + name + "': " + what + " " + DescribeValue(value) +
                       " is not a number; the value is left unchanged");
    return false;
  }
  // A negative amount would turn an increase into a decrease behind the notices' back.
  if (*n < 0) {
    engine::LogWarning("CharacteristicUnit '" + name + "': " + what + " " + DescribeValue(value) +
                       " is a negative amount; the value is left unchanged");
    return false;
  }
  // The amount is rounded before it is applied, so taking 2.5 from an Int takes 2, and 0.4 counts
  // as a change that moves nothing. The sum is made in 64 bits because two large ints could
  // overflow before the clamp; 3 less 5 gives -2, which becomes 0.
  KeepLastValues();
  if (type == ::CharacteristicType::Int)
    intvalue = int(ClampInt(int64_t(intvalue) + int64_t(sign) * RoundToInt32(*n), intvalueMax));
  else
    floatvalue = ClampFloat(sign > 0 ? floatvalue + float(*n) : floatvalue - float(*n), floatvalueMax);
  return true;
}

bool CharacteristicUnit::Add(const engine::Value& value) { return Change(value, +1, "adding"); }
bool CharacteristicUnit::Less(const engine::Value& value) { return Change(value, -1, "taking"); }

// All four fields are restored whatever the kind, and the defaults are copied as given, without
// the clamp that SetValue and Change apply.
void CharacteristicUnit::Reset() {
  intvalue = intDefaultValue;
  floatvalue = floatDefaultValue;
  stringvalue = stringDefaultValue;
  boolvalue = boolDefaultValue;
}

void CharacteristicUnit::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("config", config);
  a("characteristicType", type);  // "type" names the asset class in content files
  a("intvalue", intvalue);
  a("floatvalue", floatvalue);
  a("stringvalue", stringvalue);
  a("boolvalue", boolvalue);
  a("intvalueMax", intvalueMax);
  a("floatvalueMax", floatvalueMax);
  a("intDefaultValue", intDefaultValue);
  a("floatDefaultValue", floatDefaultValue);
  a("stringDefaultValue", stringDefaultValue);
  a("boolDefaultValue", boolDefaultValue);
}
