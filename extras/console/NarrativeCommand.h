// The console command that plays a named story graph at once.
#pragma once

#include "extras/console/CommandBase.h"

class NarrativeCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};
