// The keypad panel of a story node: key presses build a code, and a confirmation tells the designer's
// events whether it matches.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "extras/keypad/PasswordButton.h"
#include "interface/display/InteractiveUI.h"

class PasswordInteractiveUI : public InteractiveUI {
  ENGINE_TYPE(PasswordInteractiveUI, InteractiveUI)
 public:
  std::string password;      // the code to match
  bool autoConfirm = false;  // confirm by itself once as many characters as the code has were typed
  bool autoClean = false;    // empty the typed code after a wrong one
  std::vector<engine::Ref<PasswordButton>> passwordButtons;
  engine::UiEvent<> onVerifyFailing;
  engine::UiEvent<> onVerifySuccess;
  engine::UiEvent<std::string> onPasswordChanged;  // with the code typed so far

  void InputPassword(std::string key);
  void Confirm();
  // Whether the typed code is the code, exactly (letter case counts).
  bool Verify() const { return _runtimePassword == password; }
  void Clean();
  const std::string& runtimePassword() const { return _runtimePassword; }

  // The base step, then the keys feed InputPassword and a wrong code is emptied when autoClean is set.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void CleanAfterFailing();

  std::string _runtimePassword;
};
