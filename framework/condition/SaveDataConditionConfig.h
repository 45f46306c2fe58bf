// Condition chains whose links compare saved keys of the key-value store with a value.
#pragma once

#include <string>
#include <vector>

#include "framework/condition/ConditionConfig.h"

// One comparison of a saved key (stored value on the left).
struct SaveDataCondition : ValueComparison {
  bool GetResult() const { return GetResult(keyName); }
  // False for a blank key or when the framework's save component is missing.
  bool GetResult(const std::string& key) const;
};

// Asset menu "ConditionConfig/SaveDataCondition". Reads only its own list.
class SaveDataConditionConfig : public ConditionConfig {
  ENGINE_TYPE(SaveDataConditionConfig, ConditionConfig)
 public:
  std::vector<SaveDataCondition> savedataConditions;

  bool Result() override;
  void Reflect(engine::Archive& a) override;
};
