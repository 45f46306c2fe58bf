// The missions' share of a save slot: completed missions first, then current ones, by mission name.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "framework/progress/ProgressPart.h"

class MissionConfig;

class MissionProgressPart final : public ProgressPart {
 public:
  // One record per mission, in order, each marked `completed`; unset missions are left out.
  static std::vector<MissionConfigData> CreateRecords(const std::vector<engine::Ref<MissionConfig>>& missions,
                                                      bool completed);

  std::string_view Name() const override { return "missions"; }
  // Nothing when the scene has no mission manager, so such a slot restores none.
  void Capture(Progress& slot) const override;
  // Refuses a mission the scene's registry does not list.
  std::string Check(const Progress& slot) const override;
  // Each mission back as completed or current, in the slot's order.
  void Restore(const Progress& slot) override;
};
