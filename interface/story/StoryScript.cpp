/*
 * Lets a script act on the story screen as a player's tap would. Both commands first go through
 * ReadyScreen, which refuses while the screen cannot take a tap, then find a button, check that it
 * is interactable and press it. A refusal returns false with the reason in `why`; a success leaves
 * `why` untouched. Nothing here waits, so after a "not yet" answer the caller has to try again in
 * a later frame.
 */
#include "interface/story/StoryScript.h"

#include <charconv>

#include "interface/story/OptionUI.h"
#include "interface/story/StoryUIForm.h"

namespace {

// Searches depth first, a parent before its children, so the first active match in child order
// wins. Inactive objects of that name are passed over.
engine::Object* FindInTree(engine::Object& root, std::string_view name) {
  if (root.name == name && root.activeInHierarchy()) return &root;
  for (auto& child : root.children())
    if (child->alive())
      if (engine::Object* found = FindInTree(*child, name)) return found;
  return nullptr;
}

StoryUIForm* ReadyScreen(engine::World& world, std::string& why) {
  StoryUIForm* screen = world.FindFirst<StoryUIForm>();
  if (!screen) {
    why = "there is no story screen";
    return nullptr;
  }
  // This test has to come before the CanOperate one: until the frame's end CanOperate still holds
  // the value of the previous node, so a true there would let a tap through too early.
  if (screen->IsUpdating()) {
    why = "the story screen has not shown the new node yet";
    return nullptr;
  }
  // Before the first node and after the end the screen never takes taps; saying so beats "still showing".
  const NarrativeManager* player = world.FindFirst<NarrativeManager>();
  const NarrativeGraph* graph = player ? player->Graph() : nullptr;
  if (!graph || !graph->CurrentNode()) {
    why = "no story node is shown";
    return nullptr;
  }
  if (!screen->CanOperate) {
    why = "the story screen is still showing its node";
    return nullptr;
  }
  return screen;
}

}  // namespace

bool StoryScriptNext(engine::World& world, std::string& why) {
  StoryUIForm* screen = ReadyScreen(world, why);
  if (!screen) return false;
  engine::Object* area = FindInTree(screen->object(), "next");
  engine::Button* button = area ? area->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    why = "the story screen has no tap area 'next'";
    return false;
  }
  if (!button->IsInteractable()) {
    why = "the story's tap area does not take taps";
    return false;
  }
  button->Press();
  return true;
}

bool StoryScriptChoose(engine::World& world, const std::string& choice, std::string& why) {
  StoryUIForm* screen = ReadyScreen(world, why);
  if (!screen) return false;
  // Option numbers count only the active buttons that hold an option, so they can differ from the
  // positions in the button pool.
  std::vector<OptionUI*> shown;
  for (auto& b : screen->OptionUis())
    if (OptionUI* button = b.get(); button && button->object().activeInHierarchy() && button->Option())
      shown.push_back(button);
  if (shown.empty()) {
    why = "the story offers no option";
    return false;
  }
  OptionUI* picked = nullptr;
  int number = 0;
  auto [end, ec] = std::from_chars(choice.data(), choice.data() + choice.size(), number);
  // Only a string that is a number to its last character counts as one: "2" is a number, while "2
  // keys" is compared as text, and so is a number too large for int.
  if (ec == std::errc() && end == choice.data() + choice.size()) {
    // With three buttons shown, "3" takes shown[2], while "0", "-1" and "4" are refused. The test
    // for less than 1 comes first because a negative number cast to size_t would turn huge.
    if (number < 1 || size_t(number) > shown.size()) {
      why = "the story offers " + std::to_string(shown.size()) + " option(s); there is no option " + choice;
      return false;
    }
    picked = shown[size_t(number - 1)];
  } else {
    // The raw option text is compared, line breaks included, not the " / " form of the report.
    // Among options with equal text the first one shown wins.
    for (OptionUI* button : shown)
      if (auto* story = engine::Cast<StoryOptionNode>(button->Option());
          story && story->optionText == choice) {
        picked = button;
        break;
      }
    if (!picked) {
      why = "no option reads '" + choice + "'";
      return false;
    }
  }
  if (!picked->IsInteractable()) {
    why = "option " + choice + " does not take taps";
    return false;
  }
  picked->Press();
  return true;
}
