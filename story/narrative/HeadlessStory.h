// Headless story lines the story screen does not print ("node: ..."), and choices for runs without a screen.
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
  // The text, pictures and options are the story screen's to print, as the player sees them.
  static void NodeChanged(NarrativeManager& manager, DisplayNode* node);

  // Chooses option `number` (from 1) of the node last announced, with no story screen in between;
  // false, with the reason, when there is none.
  static bool Choose(int number, std::string& error);
  // "Next" on a node that offers no options, with no story screen in between.
  static bool Next(std::string& error);
};
