/*
 * Gates an item's option behind its optional condition.
 */
#include "state/inventory/ItemUsableConfig.h"

bool ItemUsableConfig::UsableOption::Available() const {
  ::ConditionConfig* c = conditionConfig.get();
  return !c || c->Result();
}

void ItemUsableConfig::UsableOption::Use() const {
  // Asked again here because the condition may have changed since the option was offered.
  if (!Available()) return;
  action.Invoke();
}
