// The story skip's share of a save slot: nothing is kept, but a restored game keeps the skip panel hidden.
#pragma once

#include "framework/progress/ProgressPart.h"

class StorySkipProgressPart final : public ProgressPart {
 public:
  std::string_view Name() const override { return "story skip"; }
  void Capture(Progress&) const override {}
  void Restore(const Progress& slot) override;
};
