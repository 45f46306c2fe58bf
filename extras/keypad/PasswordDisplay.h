// Shows the keypad's typed code as it is, unmasked: it is a puzzle's answer, not a secret.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "extras/keypad/PasswordInteractiveUI.h"

class PasswordDisplay : public engine::Behaviour {
  ENGINE_TYPE(PasswordDisplay, engine::Behaviour)
 public:
  engine::Ref<engine::Text> displayText;
  engine::Ref<PasswordInteractiveUI> interactiveUI;

  void RefreshDisplay(std::string key);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;
};
