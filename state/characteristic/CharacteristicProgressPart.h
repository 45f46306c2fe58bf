// The characteristics' share of a save slot: every unit's four values, by unit name.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "framework/progress/ProgressPart.h"

class CharacteristicUnit;

class CharacteristicProgressPart final : public ProgressPart {
 public:
  // One record per unit, in order, all four values copied; unset units are left out.
  static std::vector<CharacteristicData> CreateRecords(
      const std::vector<engine::Ref<CharacteristicUnit>>& units);

  std::string_view Name() const override { return "characteristics"; }
  // Nothing when the scene has no characteristics, so such a slot restores none.
  void Capture(Progress& slot) const override;
  // Refuses a unit the scene's collection does not hold.
  std::string Check(const Progress& slot) const override;
  // Every unit back to its default, then the slot's values, each announced.
  void Restore(const Progress& slot) override;
};
