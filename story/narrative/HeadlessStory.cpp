/*
 * Keeps the display node now shown and the options it offers, and plays on by option number.
 * NodeChanged fills that record, which is held by the current world; Choose and Next read it.
 * Choose needs a listed option, while Next works only when a node is shown and no options are
 * listed.
 */
#include "story/narrative/HeadlessStory.h"

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "story/narrative/NarrativeManager.h"

namespace {

struct Shown {
  engine::Ref<DisplayNode> node;
  std::vector<engine::Ref<OptionNode>> options;
};

Shown& State() { return engine::World::current().Static<Shown>(); }

// A once option that has been triggered is refused without asking CanBeOption.
bool Offered(OptionNode* option) {
  return option && !(option->once && option->Triggered()) && option->CanBeOption();
}

}  // namespace

// Direct options come first, then those behind branches; this order sets the numbers Choose takes.
std::vector<OptionNode*> HeadlessStory::OfferedOptions(const NarrativeManager& manager, DisplayNode* node) {
  std::vector<OptionNode*> out;
  if (!node) return out;
  std::vector<OptionNode*> direct =
      manager.GetPortNodesWithCondition<OptionNode>(node, PortDirection::Output).value();
  for (OptionNode* option : direct)
    if (Offered(option)) out.push_back(option);
  std::vector<BranchNode*> branches =
      manager.GetPortNodesWithCondition<BranchNode>(node, PortDirection::Output).value();
  for (BranchNode* branch : branches)
    for (NarrativeNode* result : branch->GetResultNodes())
      if (result->Type().base == &OptionNode::StaticType())
        if (auto* option = static_cast<OptionNode*>(result); Offered(option)) out.push_back(option);
  return out;
}

void HeadlessStory::NodeChanged(NarrativeManager& manager, DisplayNode* node) {
  Shown& shown = State();
  shown.node = node;
  shown.options.clear();
  if (!node) return;
  if (engine::Reporting()) engine::Report("node", node->Describe());
  // Options are judged here once, so Choose counts against this list even if conditions change
  // later.
  for (OptionNode* option : OfferedOptions(manager, node)) shown.options.emplace_back(option);
}

bool HeadlessStory::Choose(int number, std::string& error) {
  Shown& shown = State();
  // Numbers start at 1: with 3 options, 3 reads options[2], while 0 and 4 are refused.
  if (number < 1 || size_t(number) > shown.options.size()) {
    error = "the story offers " + std::to_string(shown.options.size()) + " option(s); there is no option " +
            std::to_string(number);
    return false;
  }
  OptionNode* option = shown.options[size_t(number - 1)].get();
  if (!option) {
    error = "option " + std::to_string(number) + " is gone";
    return false;
  }
  option->SwitchNextDefaultNode();
  return true;
}

bool HeadlessStory::Next(std::string& error) {
  Shown& shown = State();
  if (!shown.node.get()) {
    error = "no story node is shown";
    return false;
  }
  if (!shown.options.empty()) {
    error = "the story waits for one of " + std::to_string(shown.options.size()) + " option(s)";
    return false;
  }
  NarrativeManager::Instance()->SwitchNextDefaultNode();
  return true;
}
