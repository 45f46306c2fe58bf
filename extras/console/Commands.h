// The developer console's commands on cursor, story variables, scenes, characteristics, endings and items.
#pragma once

#include <memory>
#include <vector>

#include "extras/console/CommandBase.h"

class CursorCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

class DataCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

class SceneCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

class StatusCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

class EndingCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

class ItemCommand final : public CommandBase {
 public:
  std::string HelpText() const override;
  bool OnCommand(const std::vector<std::string>& args) override;
};

// One new instance of every command class, in the order lines are tried and help is listed.
std::vector<std::unique_ptr<CommandBase>> MakeConsoleCommands();
