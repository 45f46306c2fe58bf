/*
 * Keeps one inventory per world and changes its stacks. Every operation first rejects an unset or
 * destroyed item, then looks for its stack with Find, changes the list or the count, and raises
 * the matching notice last, so handlers see the finished change. InitItem stays silent.
 */
#include "state/inventory/InventoryManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace {
struct Slot {
  std::unique_ptr<InventoryManager> instance;
};

// Guards both the null pointer and an item that was destroyed while something still points at it.
bool Usable(const InventoryItem* item) { return item && item->alive(); }
}  // namespace

InventoryManager* InventoryManager::Instance() {
  Slot& slot = engine::World::current().Static<Slot>();
  if (!slot.instance) slot.instance = std::make_unique<InventoryManager>();
  return slot.instance.get();
}

bool InventoryManager::Exists() { return engine::World::current().Static<Slot>().instance != nullptr; }

InventoryManager::InventoryManager() : package_(std::make_unique<InventoryPackage>()) {
  package_->name = "InventoryPackage";
}

// Matches by item identity, not by name. Adding and restoring both ask here first, which keeps the
// list to one stack per item.
std::shared_ptr<ItemStack> InventoryManager::Find(const InventoryItem* item) const {
  for (const auto& stack : package_->items)
    if (stack->item.get() == item) return stack;
  return nullptr;
}

void InventoryManager::AddItem(InventoryItem* item) {
  if (!Usable(item)) return;
  std::shared_ptr<ItemStack> stack = Find(item);
  if (stack) {
    stack->AddCount();
  } else {
    stack = ItemStack::Create(item, 1);
    package_->items.push_back(stack);
  }
  package_->onItemAdd.Invoke(stack);
}

void InventoryManager::ReduceItem(InventoryItem* item) {
  if (!Usable(item) || package_->items.empty()) return;
  std::shared_ptr<ItemStack> stack = Find(item);
  if (!stack) return;
  if (stack->amount > 1) {
    stack->ReduceCount();
  } else {
    auto& items = package_->items;
    // With 2 carried, the count falls to 1 and the stack stays; with 1, the stack leaves the list
    // still reading 1. Handlers must therefore look in the list, not at the amount, to learn that
    // it is gone.
    items.erase(std::find(items.begin(), items.end(), stack));
  }
  package_->onItemReduce.Invoke(stack);
}

void InventoryManager::UseItem(InventoryItem* item) {
  if (!Usable(item)) return;
  // Held for the whole call, since the use event may take this very stack out of the list before
  // the notice is raised.
  std::shared_ptr<ItemStack> stack = Find(item);
  if (!stack) return;
  item->onUseEvent.Invoke();
  package_->onItemUse.Invoke(stack);
}

bool InventoryManager::HasItem(InventoryItem* item) const { return Usable(item) && Find(item) != nullptr; }

bool InventoryManager::HasItem(InventoryItem* item, int amount) const {
  if (amount < 0) {
    engine::LogWarning("InventoryManager: asked whether " + std::to_string(amount) + " of '" +
                       (Usable(item) ? item->itemName : std::string("(no item)")) +
                       "' are carried; a negative amount never is");
    return false;
  }
  if (!Usable(item)) return false;
  std::shared_ptr<ItemStack> stack = Find(item);
  // Both sides are widened to 64 bits so that a count above the int range is not misread. Asking
  // for 0 of an item without a stack gives false.
  return stack && int64_t(stack->amount) == int64_t(amount);
}

void InventoryManager::InitItem(InventoryItem* item, int64_t amount) {
  if (!Usable(item) || Find(item)) return;
  // Checked before the narrowing cast below: 4294967296 would otherwise become a stack of 0.
  if (amount < 1 || amount > int64_t(UINT32_MAX)) {
    engine::LogWarning("InventoryManager: a stack of " + std::to_string(amount) + " '" + item->itemName +
                       "' cannot be restored; the entry is skipped");
    return;
  }
  package_->items.push_back(ItemStack::Create(item, uint32_t(amount)));
}
