/*
 * Passes a form's open and close requests to the UIComponent, doing nothing without one. Open goes
 * by name, so it shows the registered instance, which may not be this one.
 */
#include "framework/ui/UIFormBase.h"

#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/ui/UIComponent.h"

void UIFormBase::Open() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(uiFormName);
}

void UIFormBase::Close() {
  if (UIComponent* ui = GameEntry::UI()) ui->CLoseUIForm(this);
}

void UIFormBase::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("uiFormName", uiFormName);
}
