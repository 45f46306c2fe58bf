// One named player statistic (its asset name is its key): a typed value with bounds, defaults and the
// values it had before its last change.
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "state/characteristic/CharacteristicType.h"
#include "state/characteristic/CharacteristicUnitUIConfig.h"

class CharacteristicUnit : public engine::Asset {
  ENGINE_TYPE(CharacteristicUnit, engine::Asset)
 public:
  engine::Ref<CharacteristicUnitUIConfig> config;
  ::CharacteristicType type = ::CharacteristicType::Int;  // "characteristicType" in content files
  int intvalue = 0;
  float floatvalue = 0;
  std::string stringvalue;
  bool boolvalue = false;
  int intvalueMax = 0;  // the lower bound is always 0
  float floatvalueMax = 0;
  int intDefaultValue = 0;
  float floatDefaultValue = 0;
  std::string stringDefaultValue;
  bool boolDefaultValue = false;

  // Copies of the four values taken at the start of the most recent set, add or less (not saved).
  int IntvalueLast = 0;
  float FloatvalueLast = 0;
  std::string StringvalueLast;
  bool BoolvalueLast = false;

  ::CharacteristicType CharacteristicType() const { return type; }
  CharacteristicUnitUIConfig* Config() const { return config.get(); }

  // Designer-bound: change this statistic through the scene's manager, so its notices are raised.
  void AddValue(float amount);
  void LessValue(float amount);

  // Direct changes (the manager calls these). Each answers whether the change was made; a value that does
  // not convert to the statistic's kind, or a negative amount, is refused with a log line and changes
  // nothing.
  bool SetValue(const engine::Value& value);
  bool Add(const engine::Value& value);
  bool Less(const engine::Value& value);
  // The defaults come back; the last-value copies stay.
  void Reset();

  void Reflect(engine::Archive& a) override;

 private:
  void KeepLastValues();
  bool Change(const engine::Value& value, int sign, const char* what);
};
