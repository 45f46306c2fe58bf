#include "story/narrative/HeadlessStory.h"

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "story/narrative/NarrativeManager.h"

namespace {

struct Shown {
  engine::Ref<DisplayNode> node;
  std::vector<engine::Ref<OptionNode>> options;
  bool pending = false;  // text and options not reported yet
};

Shown& State() { return engine::World::current().Static<Shown>(); }

// Multi-line texts become one report line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!out.empty()) out += " / ";
      continue;
    }
    out += c;
  }
  while (out.size() >= 3 && out.compare(out.size() - 3, 3, " / ") == 0) out.resize(out.size() - 3);
  return out;
}

bool Offered(OptionNode* option) { return option && !(option->once && option->Triggered()) && option->CanBeOption(); }

}  // namespace

std::vector<OptionNode*> HeadlessStory::OfferedOptions(const NarrativeManager& manager, DisplayNode* node) {
  std::vector<OptionNode*> out;
  if (!node) return out;
  std::vector<OptionNode*> direct = manager.GetPortNodesWithCondition<OptionNode>(node, PortDirection::Output).value();
  for (OptionNode* option : direct)
    if (Offered(option)) out.push_back(option);
  std::vector<BranchNode*> branches = manager.GetPortNodesWithCondition<BranchNode>(node, PortDirection::Output).value();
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
  shown.pending = node != nullptr;
  if (!node) return;
  engine::Report("node", node->Describe());
  for (OptionNode* option : OfferedOptions(manager, node)) shown.options.emplace_back(option);
}

void HeadlessStory::Flush() {
  Shown& shown = State();
  if (!shown.pending) return;
  shown.pending = false;
  DisplayNode* node = shown.node.get();
  if (!node) return;
  // The text is read after the node's entry, as a text view reads it.
  if (auto* story = engine::Cast<StoryDisplayNode>(node)) {
    std::string text = OneLine(story->GetStoryText());
    if (!text.empty()) engine::Report("text", text);
  }
  int number = 0;
  for (auto& o : shown.options)
    if (auto* option = engine::Cast<StoryOptionNode>(o.get()))
      engine::Report("option", std::to_string(++number) + " " + OneLine(option->optionText));
    else if (o)
      engine::Report("option", std::to_string(++number) + " " + o->Describe());
}

bool HeadlessStory::Choose(int number, std::string& error) {
  Shown& shown = State();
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
  Flush();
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
  Flush();
  NarrativeManager::Instance()->SwitchNextDefaultNode();
  return true;
}
