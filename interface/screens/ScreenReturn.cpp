#include "interface/screens/ScreenReturn.h"

#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure/ProcedureComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/ui/UIComponent.h"

void ReopenMainMenuIfInMenu() {
  ProcedureComponent* machine = GameEntry::Procedure();
  // During play these screens close over the game, which must not get the menu on top.
  if (!machine || !engine::Cast<MainMenuProcedure>(machine->CurrentProcedure())) return;
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::MainMenuKey);
}
