/*
 * Links the display views to their story screen and converts designer times.
 */
#include "interface/display/DisplayUI.h"

#include <charconv>

#include "interface/story/StoryUIForm.h"

double DesignerSeconds(float seconds) {
  char text[32];
  // Writes the shortest text that reads back as the same float: 0.1f becomes "0.1" and then the
  // double 0.1, where plain widening gives about 0.1000000015.
  auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
  double value = seconds;
  if (ec == std::errc()) std::from_chars(text, end, value);
  return value;
}

void DisplayUI::Init(StoryUIForm* parent) { ParentUIForm = parent; }

void DisplayUI::ShowOption() { ShowDisplayFinishCallBack.Invoke(); }

int DisplayUI::ParentOptionCount() const {
  StoryUIForm* form = ParentUIForm.get();
  return form ? form->CurrentOptionCount() : 0;
}
