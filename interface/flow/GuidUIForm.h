// The first-launch guide: each launch shows one page of lines, then quits, until the last page lets
// the start-up go on.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "framework/ui/UIFormBase.h"

// One page of the guide.
struct GuidDisplayContent {
  std::vector<std::string> dialogue;
  engine::Ref<engine::Sprite> image;  // kept with the page; the guide shows text only
  float displayTime = 0.0f;           // seconds of real time per line, and once more at the end

  void Reflect(engine::Archive& a);
};

class GuidUIForm : public UIFormBase {
  ENGINE_TYPE(GuidUIForm, UIFormBase)
 public:
  engine::Ref<engine::Text> displayText;
  std::vector<GuidDisplayContent> contents;
  int index = 0;

  // Pages of the guide form under "GuidMenu" in the form table; 0 without a table or such a form.
  static int ContentCount();

  // Shows the page of this launch (the stored launch count) and stores the next count at once.
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine ShowPage(int page);
  engine::RoutineHandle showing_;
  bool countKept_ = true;  // whether this launch's count reached the store
};
