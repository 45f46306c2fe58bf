// What the player would see of the story, as report lines for the headless runner, and scripted choices.
#pragma once

#include <string>
#include <vector>

class DisplayNode;
class NarrativeManager;
class OptionNode;

class HeadlessStory {
 public:
  // The options a player may choose at `node`: those behind its outputs, then those behind branches on its
  // outputs (direct kinds of option only); once-only options already chosen and options whose chain fails
  // are left out.
  static std::vector<OptionNode*> OfferedOptions(const NarrativeManager& manager, DisplayNode* node);

  // At a node change: "node: <kind> <guid prefix>", and the options are gathered as a story screen would.
  static void NodeChanged(NarrativeManager& manager, DisplayNode* node);
  // Once per frame: the text and options of a node announced since ("text: ...", "option: <n> <text>").
  static void Flush();

  // Chooses option `number` (from 1) of the last node shown; false, with the reason, when there is none.
  static bool Choose(int number, std::string& error);
  // "Next" on a node that offers no options.
  static bool Next(std::string& error);
};
