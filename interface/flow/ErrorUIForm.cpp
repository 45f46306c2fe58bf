/*
 * Connects the close button to Close() from Awake until OnDestroy and reports the message at each
 * opening; the text is only read here, so it must be in the label before the form opens.
 */
#include "interface/flow/ErrorUIForm.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"

void ErrorUIForm::Awake() {
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &ErrorUIForm::OnCloseButtonClick});
}

void ErrorUIForm::OnDestroy() {
  if (engine::Button* b = closeButton.get()) b->onClick.Remove({this, &ErrorUIForm::OnCloseButtonClick});
}

void ErrorUIForm::OnOpen() {
  if (engine::Text* t = messageText.get()) engine::Report("message", t->text());
}

void ErrorUIForm::OnCloseButtonClick() { Close(); }

void ErrorUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("messageText", messageText);
  a("closeButton", closeButton);
}
