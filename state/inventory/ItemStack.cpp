/*
 * Builds stacks that must start with a live item, and moves their count by one within its bounds.
 */
#include "state/inventory/ItemStack.h"

#include "state/inventory/InventoryItem.h"

ItemStack::ItemStack(InventoryItem* i, uint32_t a) : item(i), amount(a) {
  if (!i || !i->alive()) throw ArgumentNullError("item");
}

std::shared_ptr<ItemStack> ItemStack::Create(InventoryItem* item, uint32_t amount) {
  return std::make_shared<ItemStack>(item, amount);
}

void ItemStack::AddCount() {
  InventoryItem* i = item.get();
  int limit = i ? i->maxAmount : -1;
  // With a limit of 3, a stack of 3 stays at 3. Testing for at least 1 first keeps -1 from being
  // cast to a huge unsigned limit.
  if (limit >= 1 && amount >= uint32_t(limit)) return;
  if (amount == UINT32_MAX) return;
  ++amount;
}

void ItemStack::ReduceCount() {
  if (amount > 0) --amount;
}
