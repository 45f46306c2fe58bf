// The inventory's share of a save slot: the carried stacks, by item name and amount.
#pragma once

#include "framework/progress/ProgressPart.h"

class InventoryProgressPart final : public ProgressPart {
 public:
  std::string_view Name() const override { return "inventory"; }
  void Capture(Progress& slot) const override;
  // Refuses an item the scene's registry does not list.
  std::string Check(const Progress& slot) const override;
  // Every stack taken out, then the slot's put back in order, without item notices.
  void Restore(const Progress& slot) override;
};
