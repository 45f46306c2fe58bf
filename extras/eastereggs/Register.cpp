/*
 * Registers the component types of this folder, then binds by name the few methods that content
 * may call, such as a button's link or the terminal's open and close.
 */
#include "extras/eastereggs/Register.h"

#include "engine/core/type.h"
#include "extras/eastereggs/ComputerUIForm.h"
#include "extras/eastereggs/CrashNoiseUIEffect.h"
#include "extras/eastereggs/DeveloperUIForm.h"
#include "extras/eastereggs/FlashBackingEasterEggsUIForm.h"
#include "extras/eastereggs/IphoneUIForm.h"
#include "extras/eastereggs/MainMenuTitleEasterEggs.h"

void RegisterEasterEggTypes() {
  using engine::Types;
  Types::Register<FlashBackingEasterEggsUIForm>();
  Types::Register<DeveloperUIForm>();
  Types::Register<IphoneUIForm>();
  Types::Register<MainMenuTitleEasterEggs>();
  Types::Register<ComputerUIForm>();
  Types::Register<CrashNoiseUIEffect>();
  // The string is the name content uses and is separate from the C++ identifier: renaming the
  // method alone keeps old content working, while changing the string breaks the content that
  // refers to it.
  Types::Method<DeveloperUIForm>("OpenBrowser", &DeveloperUIForm::OpenBrowser);
  Types::Method<ComputerUIForm>("OpenUIForm", &ComputerUIForm::OpenUIForm);
  Types::Method<ComputerUIForm>("CloseUIForm", &ComputerUIForm::CloseUIForm);
  Types::Method<ComputerUIForm>("OnEnterButtonClicked", &ComputerUIForm::OnEnterButtonClicked);
  Types::Method<ComputerUIForm>("AppendCommand", &ComputerUIForm::AppendCommand);
  Types::Method<ComputerUIForm>("ShowLaunchCommand", &ComputerUIForm::ShowLaunchCommand);
}
