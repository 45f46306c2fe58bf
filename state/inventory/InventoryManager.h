// The run's one inventory: adds, reduces and uses items as stacks, with the limits and notices of each.
#pragma once

#include <cstdint>
#include <memory>

#include "state/inventory/InventoryPackage.h"

class InventoryManager {
 public:
  // Made on first use; one per run (per world), so stacks survive scene changes.
  static InventoryManager* Instance();
  // Whether the run's inventory has been made yet.
  static bool Exists();

  InventoryPackage& Package() { return *package_; }
  InventoryPackage::ItemEvent& ONItemAdd() { return package_->onItemAdd; }
  InventoryPackage::ItemEvent& ONItemReduce() { return package_->onItemReduce; }
  InventoryPackage::ItemEvent& ONItemUse() { return package_->onItemUse; }

  // One more of the item (a new stack of 1 the first time, nothing past its limit); the add notice is raised
  // in every case, also at the limit. An unset or destroyed item is ignored.
  void AddItem(InventoryItem* item);
  // One fewer: a stack of 1 leaves the list, keeping its amount; the reduce notice carries that stack.
  void ReduceItem(InventoryItem* item);
  // Raises the item's use event, then the use notice; nothing is consumed. Nothing without a stack.
  void UseItem(InventoryItem* item);
  bool HasItem(InventoryItem* item) const;
  // Exactly `amount`; a negative amount is never held (logged).
  bool HasItem(InventoryItem* item, int amount) const;
  // Save-slot restore: a stack of that amount when the item has none (no limit, no notice). Amounts that no
  // stack can hold (below 1, above 32 bits) are refused with a log line.
  void InitItem(InventoryItem* item, int64_t amount);
  // Empties the list; no notice.
  void ClearAllItem() { package_->items.clear(); }

  InventoryManager();

 private:
  std::shared_ptr<ItemStack> Find(const InventoryItem* item) const;
  std::unique_ptr<InventoryPackage> package_;
};
