// The carried stacks (at most one per item, in the order first added) and the three change callbacks.
// Its operations forward to the run's inventory, so an authored package asset is what content binds to.
#pragma once

#include <memory>
#include <vector>

#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/ItemStack.h"

class InventoryPackage : public engine::Asset {
  ENGINE_TYPE(InventoryPackage, engine::Asset)
 public:
  // Handlers share the stack, so a stack taken out of the list stays valid for as long as they keep it.
  using ItemEvent = engine::Multicast<std::shared_ptr<ItemStack>>;

  std::vector<std::shared_ptr<ItemStack>> items;
  ItemEvent onItemAdd;
  ItemEvent onItemReduce;
  ItemEvent onItemUse;

  const std::vector<std::shared_ptr<ItemStack>>& Items() const { return items; }
  int Count() const { return int(items.size()); }

  // Designer-bound operations and condition callbacks, forwarded to the run's inventory.
  void AddItem(InventoryItem* item);
  void ReduceItem(InventoryItem* item);
  void UseItem(InventoryItem* item);
  bool HasItem(InventoryItem* item);
  // Exactly `amount`, not "at least".
  bool HasItem(InventoryItem* item, int amount);
};
