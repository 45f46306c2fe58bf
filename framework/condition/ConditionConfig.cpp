#include "framework/condition/ConditionConfig.h"

bool ConditionConfig::Result() {
  return ChainResult(
      conditions, [](const Condition& c) { return c.Type(); }, [](const Condition& c) { return c.Result(); });
}

void ConditionConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("conditions", conditions);
}
