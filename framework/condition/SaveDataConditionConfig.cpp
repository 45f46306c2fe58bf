/*
 * Evaluates a condition chain over saved values: Result passes the links to ChainResult, which
 * calls GetResult on each link it reaches to load the key and compare it.
 */
#include "framework/condition/SaveDataConditionConfig.h"

#include "engine/core/white_space.h"
#include "framework/base/GameEntry.h"
#include "framework/save/SaveComponent.h"

bool SaveDataCondition::GetResult(const std::string& key) const {
  // A blank key fails the link whatever its relation, so even NotEqual answers false here.
  if (engine::IsBlank(key)) return false;
  SaveComponent* save = GameEntry::Save();
  if (!save) return false;
  switch (dataValueType) {
    case DataValueType::Int:
      return Relate(save->Load<int>(key), intValue, relationalType);
    case DataValueType::Float:
      return Relate(save->Load<float>(key), floatValue, relationalType);
    case DataValueType::Bool:
      // As ints, false is 0 and true is 1, so a stored true is Greater than a false in the link.
      return Relate(int(save->Load<bool>(key)), int(boolValue), relationalType);
    case DataValueType::String:
      return RelateText(std::optional<std::string>(save->Load<std::string>(key)), stringValue,
                        relationalType);
  }
  return false;
}

bool SaveDataConditionConfig::Result() {
  return ChainResult(
      savedataConditions, [](const SaveDataCondition& c) { return c.ConditionType(); },
      [](const SaveDataCondition& c) { return c.GetResult(); });
}

void SaveDataConditionConfig::Reflect(engine::Archive& a) {
  ConditionConfig::Reflect(a);
  a("savedataConditions", savedataConditions);
}
