// Condition chains whose links compare a story variable with a value.
#pragma once

#include <string>
#include <vector>

#include "framework/condition/ConditionConfig.h"

// One comparison of a story variable (stored value on the left; texts ordinally).
struct DataCondition : ValueComparison {
  bool GetResult() const { return GetResult(keyName); }
  // False for a blank key or when the story player has no variable store.
  bool GetResult(const std::string& key) const;
};

// Asset menu "Narrative/ConditionConfig/DataCondition". Reads only its own list.
class DataConditionConfig : public ConditionConfig {
  ENGINE_TYPE(DataConditionConfig, ConditionConfig)
 public:
  std::vector<DataCondition> dataConditions;

  bool Result() override;
  void Reflect(engine::Archive& a) override;
};
