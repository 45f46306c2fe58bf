/*
 * Fills the engine's type table for the prison mini-game in two passes: the classes first, then
 * the methods reachable by a string name. Each method entry pairs that string with a member
 * pointer, so the two can change separately. The function keeps no state of its own.
 */
#include "extras/prison/Register.h"

#include "engine/core/type.h"
#include "extras/prison/PrisonCheatUIForm.h"
#include "extras/prison/PrisonEndingUIForm.h"
#include "extras/prison/PrisonGameLogic.h"
#include "extras/prison/PrisonGameUIForm.h"
#include "extras/prison/PrisonObject.h"

void RegisterPrisonTypes() {
  using engine::Types;
  // A class added to the mini-game needs its own line here before content can name it.
  Types::Register<PrisonObject>();
  Types::Register<PrisonGameLogic>();
  Types::Register<PrisonGameUIForm>();
  Types::Register<PrisonEndingUIForm>();
  Types::Register<PrisonCheatUIForm>();
  // The string is the name content uses, so renaming a C++ method means changing the pointer and
  // leaving the string alone. PrisonObject's ScaleObject, which takes a callback, has no entry.
  Types::Method<PrisonObject>("SelectChanged", &PrisonObject::SelectChanged);
  Types::Method<PrisonObject>("UpdateUI", &PrisonObject::UpdateUI);
  Types::Method<PrisonObject>("ResetObject", &PrisonObject::ResetObject);
  Types::Method<PrisonGameLogic>("NextRight", &PrisonGameLogic::NextRight);
  Types::Method<PrisonGameLogic>("NextLeft", &PrisonGameLogic::NextLeft);
  Types::Method<PrisonGameLogic>("FireEnding", &PrisonGameLogic::FireEnding);
  Types::Method<PrisonGameLogic>("ResetGame", &PrisonGameLogic::ResetGame);
  Types::Method<PrisonGameLogic>("CheatGame", &PrisonGameLogic::CheatGame);
  Types::Method<PrisonGameLogic>("ShowObject", &PrisonGameLogic::ShowObject);
  Types::Method<PrisonGameLogic>("InitEndings", &PrisonGameLogic::InitEndings);
  Types::Method<PrisonGameUIForm>("Refresh", &PrisonGameUIForm::Refresh);
  Types::Method<PrisonEndingUIForm>("UpdateEndingDescription", &PrisonEndingUIForm::UpdateEndingDescription);
  Types::Method<PrisonEndingUIForm>("fadeOut", &PrisonEndingUIForm::fadeOut);
  Types::Method<PrisonEndingUIForm>("Back", &PrisonEndingUIForm::Back);
  Types::Method<PrisonCheatUIForm>("TriggerNextDialogue", &PrisonCheatUIForm::TriggerNextDialogue);
  Types::Method<PrisonCheatUIForm>("OnOptionButtonClick", &PrisonCheatUIForm::OnOptionButtonClick);
}
