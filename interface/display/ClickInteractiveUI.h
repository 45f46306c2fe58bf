// A panel the player leaves with a button.
#pragma once

#include "engine/ui/selectable.h"
#include "interface/display/InteractiveUI.h"

class ClickInteractiveUI : public InteractiveUI {
  ENGINE_TYPE(ClickInteractiveUI, InteractiveUI)
 public:
  engine::Ref<engine::Button> leaveButton;

  // The base step, then the leave button closes the panel.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;
};
