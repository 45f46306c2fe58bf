// Help pages shown one at a time, cycling on every call.
#pragma once

#include <vector>

#include "engine/data/archive.h"
#include "engine/ui/rect_transform.h"

class HelpPanel : public engine::Behaviour {
  ENGINE_TYPE(HelpPanel, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RectTransform>> panels;
  int index = 0;

  // Hides the page shown last and shows the next one, wrapping round; nothing without pages.
  void ShowHelpPanel();

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::RectTransform> lastOpenedPanel;
};
