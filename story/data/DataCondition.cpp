/*
 * Evaluates chains of comparisons between story variables and constants:
 * DataConditionConfig::Result hands its links to ChainResult, and a link reads its variable from
 * the store that NarrativeManager holds.
 */
#include "story/data/DataCondition.h"

#include "engine/core/white_space.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeManager.h"

bool DataCondition::GetResult(const std::string& key) const {
  if (engine::IsBlank(key)) return false;
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  if (!store) return false;
  switch (dataValueType) {
    case DataValueType::Int:
      // A missing or unreadable variable reads as 0 here, so it equals an intValue of 0.
      return Relate(store->GetData<int>(key), intValue, relationalType);
    case DataValueType::Float:
      return Relate(store->GetData<float>(key), floatValue, relationalType);
    case DataValueType::Bool:
      return Relate(int(store->GetData<bool>(key)), int(boolValue), relationalType);
    // GetText keeps a missing variable (no value) apart from an empty text, which GetData would
    // merge.
    case DataValueType::String:
      return RelateText(store->GetText(key), stringValue, relationalType);
  }
  return false;
}

bool DataConditionConfig::Result() {
  return ChainResult(
      dataConditions, [](const DataCondition& c) { return c.ConditionType(); },
      [](const DataCondition& c) { return c.GetResult(); });
}

void DataConditionConfig::Reflect(engine::Archive& a) {
  ConditionConfig::Reflect(a);
  a("dataConditions", dataConditions);
}
