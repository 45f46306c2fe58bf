// The missions' share of a save slot: completed missions first, then current ones, by mission name.
#pragma once

#include "framework/progress/ProgressPart.h"

class MissionProgressPart final : public ProgressPart {
 public:
  std::string_view Name() const override { return "missions"; }
  // Nothing when the scene has no mission manager, so such a slot restores none.
  void Capture(Progress& slot) const override;
  // Refuses a mission the scene's registry does not list.
  std::string Check(const Progress& slot) const override;
  // Each mission back as completed or current, in the slot's order.
  void Restore(const Progress& slot) override;
};
