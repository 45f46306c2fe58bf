/*
 * Leads the back button and the Escape key into one method that closes this page and then opens
 * the about menu. The button's listener lives from Awake to OnDestroy, while Escape is polled each
 * frame.
 */
#include "extras/eastereggs/DeveloperUIForm.h"

#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/ui/UIComponent.h"

void DeveloperUIForm::Awake() {
  if (engine::Button* b = backButton.get()) b->onClick.Add({this, &DeveloperUIForm::OnBackButtonClick});
}

void DeveloperUIForm::OnDestroy() {
  if (engine::Button* b = backButton.get()) b->onClick.Remove({this, &DeveloperUIForm::OnBackButtonClick});
}

void DeveloperUIForm::Update() {
  if (engine::Input::Get().GetKeyDown("escape")) OnBackButtonClick();
}

void DeveloperUIForm::OnBackButtonClick() {
  Close();
  // Without a UI component the page still closes, but no menu follows it.
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::AboutMenuKey);
}

void DeveloperUIForm::OpenBrowser(std::string url) { engine::Platform::Get().OpenUrl(url); }

void DeveloperUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("backButton", backButton);
}
