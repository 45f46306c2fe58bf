/*
 * Registers the two world screen types, then binds the names OnJump and OnJumpEnd to methods of
 * the phone form.
 */
#include "interface/worldui/Register.h"

#include "engine/core/type.h"
#include "interface/worldui/InteractiveTipsUI.h"
#include "interface/worldui/MobileInputUIForm.h"

void RegisterWorldUiTypes() {
  engine::Types::Register<InteractiveTipsUI>();
  engine::Types::Register<MobileInputUIForm>();
  engine::Types::Method("OnJump", &MobileInputUIForm::OnJump);
  engine::Types::Method("OnJumpEnd", &MobileInputUIForm::OnJumpEnd);
}
