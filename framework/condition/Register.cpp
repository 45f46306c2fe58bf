/*
 * Registers both chain types and makes Result callable by name. Result is virtual, so the base's
 * entry runs a derived chain's own version.
 */
#include "framework/condition/Register.h"

#include "framework/condition/ConditionConfig.h"
#include "framework/condition/SaveDataConditionConfig.h"

void RegisterConditionTypes() {
  using engine::Types;
  Types::Register<ConditionConfig>();
  Types::Register<SaveDataConditionConfig>();
  // A link may ask another chain.
  Types::Method<ConditionConfig>("Result", &ConditionConfig::Result);
}
