#include "state/inventory/InventoryItem.h"

#include "state/inventory/InventoryManager.h"
#include "state/inventory/ItemUsableConfig.h"

// Compares the exact type, which is what makes the static_cast valid; a target of a derived class
// is passed over. Calls whose target is gone are skipped, and the first match in list order wins.
ItemUsableConfig* InventoryItem::UsableConfig() const {
  for (const engine::BoundCall& call : onUseEvent.calls) {
    engine::Entity* target = call.target.get();
    if (target && &target->Type() == &ItemUsableConfig::StaticType())
      return static_cast<ItemUsableConfig*>(target);
  }
  return nullptr;
}

// Goes through the manager so that the use notice is raised along with the item's own event.
void InventoryItem::Use() { InventoryManager::Instance()->UseItem(this); }

void InventoryItem::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("itemName", itemName);
  a("itemType", itemType);
  a("itemPrefab", itemPrefab);
  a("itemIcon", itemIcon);
  a("itemInfo", itemInfo);
  a("maxAmount", maxAmount);
  a("onUseEvent", onUseEvent);
  a("userDataObject", userDataObject);
}
