/*
 * Joins the texts of the pressed keys into one typed code and compares it with the password. A
 * key's click reaches InputPassword, which tells listeners the new code and may go on to Confirm.
 * Confirm raises the success or the failure event, and the failure event leads back here to
 * CleanAfterFailing.
 */
#include "extras/keypad/PasswordInteractiveUI.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/text/utf8.h"

void PasswordInteractiveUI::Awake() {
  InteractiveUI::Awake();
  for (const engine::Ref<PasswordButton>& b : passwordButtons)
    if (PasswordButton* button = b.get()) button->OnClick.Add({this, &PasswordInteractiveUI::InputPassword});
  onVerifyFailing.Add({this, &PasswordInteractiveUI::CleanAfterFailing});
}

void PasswordInteractiveUI::OnDestroy() {
  for (const engine::Ref<PasswordButton>& b : passwordButtons)
    if (PasswordButton* button = b.get())
      button->OnClick.Remove({this, &PasswordInteractiveUI::InputPassword});
  InteractiveUI::OnDestroy();
}

void PasswordInteractiveUI::InputPassword(std::string key) {
  _runtimePassword += key;
  // Listeners hear of the new code before Confirm can run, so a display gets the last character
  // before an automatic clean empties it.
  onPasswordChanged.Invoke(_runtimePassword);
  // Characters, not bytes: a key may carry more than one, or a Chinese one.
  if (autoConfirm && engine::CountCodePoints(_runtimePassword) >= engine::CountCodePoints(password))
    Confirm();
}

void PasswordInteractiveUI::Confirm() {
  if (Verify()) {
    engine::Report("keypad", "accepted");
    onVerifySuccess.Invoke();
  } else {
    // Reported ahead of the event, because CleanAfterFailing may empty the typed code during it.
    engine::Report("keypad", "refused " + _runtimePassword);
    onVerifyFailing.Invoke();
  }
}

void PasswordInteractiveUI::Clean() {
  _runtimePassword.clear();
  onPasswordChanged.Invoke(_runtimePassword);
}

void PasswordInteractiveUI::CleanAfterFailing() {
  if (autoClean) Clean();
}

void PasswordInteractiveUI::Reflect(engine::Archive& a) {
  InteractiveUI::Reflect(a);
  a("password", password);
  a("autoConfirm", autoConfirm);
  a("autoClean", autoClean);
  a("passwordButtons", passwordButtons);
  a("onVerifyFailing", onVerifyFailing);
  a("onVerifySuccess", onVerifySuccess);
  a("onPasswordChanged", onPasswordChanged);
}
