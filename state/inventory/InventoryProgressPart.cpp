#include "state/inventory/InventoryProgressPart.h"

#include "framework/asset/AssetManager.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"

namespace {

InventoryItem* FindItem(const std::string& itemName) {
  return AssetManager::FindRegistered<InventoryItem>(
      [&](const InventoryItem& i) { return i.itemName == itemName; });
}

}  // namespace

void InventoryProgressPart::Capture(Progress& slot) const {
  slot.itemStackDataList = ItemStackData::CreateItemStacks(InventoryManager::Instance()->Package().Items());
}

std::string InventoryProgressPart::Check(const Progress& slot) const {
  for (const ItemStackData& record : slot.itemStackDataList)
    if (!FindItem(record.itemName)) return "the scene lists no item '" + record.itemName + "'";
  return {};
}

void InventoryProgressPart::Restore(const Progress& slot) {
  InventoryManager* inventory = InventoryManager::Instance();
  inventory->ClearAllItem();
  for (const ItemStackData& record : slot.itemStackDataList)
    if (InventoryItem* item = FindItem(record.itemName)) inventory->InitItem(item, record.amount);
}
