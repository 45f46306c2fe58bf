/*
 * Turns the run's carried stacks into slot records and back. A record is tied to its item by
 * itemName alone, looked up among the registered items, so renaming an item cuts older slots off
 * from it. Check reports the first name that finds nothing, while Restore passes over such a name
 * and goes on.
 */
#include "state/inventory/InventoryProgressPart.h"

#include <climits>

#include "framework/asset/AssetManager.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/ItemStack.h"

namespace {

InventoryItem* FindItem(const std::string& itemName) {
  return AssetManager::FindRegistered<InventoryItem>(
      [&](const InventoryItem& i) { return i.itemName == itemName; });
}

}  // namespace

std::vector<ItemStackData> InventoryProgressPart::CreateItemStacks(
    const std::vector<std::shared_ptr<ItemStack>>& stacks) {
  std::vector<ItemStackData> out;
  out.reserve(stacks.size());
  for (const auto& stack : stacks) {
    // The stack refers to its item without keeping it alive, so the name can only be read after
    // this test.
    const InventoryItem* item = stack ? stack->Item() : nullptr;
    if (!item) continue;
    // The stored amount is 32-bit signed; a larger stack keeps the most it can say.
    out.push_back({item->itemName, stack->amount > uint32_t(INT_MAX) ? INT_MAX : int(stack->amount)});
  }
  return out;
}

void InventoryProgressPart::Capture(Progress& slot) const {
  slot.itemStackDataList = CreateItemStacks(InventoryManager::Instance()->Package().Items());
}

std::string InventoryProgressPart::Check(const Progress& slot) const {
  for (const ItemStackData& record : slot.itemStackDataList)
    if (!FindItem(record.itemName)) return "the scene lists no item '" + record.itemName + "'";
  return {};
}

void InventoryProgressPart::Restore(const Progress& slot) {
  InventoryManager* inventory = InventoryManager::Instance();
  // Must come first: InitItem gives an amount only to an item without a stack, so a leftover stack
  // would keep its old amount.
  inventory->ClearAllItem();
  for (const ItemStackData& record : slot.itemStackDataList)
    if (InventoryItem* item = FindItem(record.itemName)) inventory->InitItem(item, record.amount);
}
