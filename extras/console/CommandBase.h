// The base of every developer console command: its help text and its handling of a typed line.
#pragma once

#include <string>
#include <vector>

class CommandBase {
 public:
  virtual ~CommandBase() = default;

  virtual std::string HelpText() const { return ""; }
  // The words of the typed line; true when the command accepted and carried out the line.
  virtual bool OnCommand(const std::vector<std::string>& args) = 0;

  // Appends to the console's log.
  static void Print(const std::string& msg);
};

// ASCII lower-casing, whatever the locale (command words are ASCII).
std::string ConsoleLower(std::string text);
