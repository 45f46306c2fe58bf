// The inventory's share of a save slot: the carried stacks, by item name and amount.
#pragma once

#include <memory>
#include <vector>

#include "framework/progress/ProgressPart.h"

struct ItemStack;

class InventoryProgressPart final : public ProgressPart {
 public:
  // One record per stack, in order; stacks whose item is gone are left out.
  static std::vector<ItemStackData> CreateItemStacks(const std::vector<std::shared_ptr<ItemStack>>& stacks);

  std::string_view Name() const override { return "inventory"; }
  void Capture(Progress& slot) const override;
  // Refuses an item the scene's registry does not list.
  std::string Check(const Progress& slot) const override;
  // Every stack taken out, then the slot's put back in order, without item notices.
  void Restore(const Progress& slot) override;
};
