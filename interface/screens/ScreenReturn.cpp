#include "interface/screens/ScreenReturn.h"

#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/procedure/GameFlow.h"
#include "framework/ui/UIComponent.h"

void ReopenMainMenuIfInMenu() {
  // During play these screens close over the game, which must not get the menu on top.
  if (!MainMenuFlow::Current()) return;
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::MainMenuKey);
}
