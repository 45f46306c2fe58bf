/*
 * Evaluates designer chains by giving ChainResult the means to read a link's join and its answer,
 * and archives the fields.
 */
#include "framework/condition/ConditionConfig.h"

bool ConditionConfig::Result() {
  // An empty chain is false. A holding And followed by a failing Or is false as well, because the
  // Or resets the result.
  return ChainResult(
      conditions, [](const Condition& c) { return c.Type(); }, [](const Condition& c) { return c.Result(); });
}

void ConditionConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("conditions", conditions);
}

void ValueComparison::Reflect(engine::Archive& a) {
  a("keyName", keyName);
  a("conditionType", conditionType);
  a("dataValueType", dataValueType);
  a("relationalType", relationalType);
  a("intValue", intValue);
  a("floatValue", floatValue);
  a("boolValue", boolValue);
  a("stringValue", stringValue);
}
