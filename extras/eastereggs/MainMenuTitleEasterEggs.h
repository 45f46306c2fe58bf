// The main menu's title answers clicks with a few lines, then locks itself, for this launch and every
// later one.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

class MainMenuTitleEasterEggs : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(MainMenuTitleEasterEggs, engine::Behaviour)
 public:
  static constexpr double kLineSeconds = 2.0;  // real time a line stays before the next click counts

  engine::Ref<engine::Text> gameTitleText;
  engine::Ref<engine::UiImage> lockImage;  // shown once the title is locked
  std::vector<std::string> firstPhaseTitleDialogues;
  bool enableClick = true;
  int index = 0;  // the next line to show
  std::string originTitle;

  void OnPointerClick(engine::PointerEventData& e) override;
  // The click itself, for a caller without a pointer.
  void Click();

  void Awake() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine WaitLine();
  void EndLine();
  void ShowLock(bool shown);

  engine::RoutineHandle waiting_;
  bool lineShowing_ = false;
};
