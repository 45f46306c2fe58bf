// The developer page reached from the about screen; its way back leads to the about screen again.
#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"

class DeveloperUIForm : public UIFormBase {
  ENGINE_TYPE(DeveloperUIForm, UIFormBase)
 public:
  engine::Ref<engine::Button> backButton;

  // Closes the page and opens "AboutMenu".
  void OnBackButtonClick();
  // The page's links: a web address opens in the system browser (anything else is refused).
  void OpenBrowser(std::string url);

  void Awake() override;
  void OnDestroy() override;
  // Escape is the way back too, for a keyboard without a pointer on the button.
  void Update() override;
  void Reflect(engine::Archive& a) override;
};
