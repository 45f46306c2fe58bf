/*
 * Registers the tip and phone control types, then exposes the phone form's jump handlers as
 * methods callable by name.
 */
#include "world/hud/Register.h"

#include "engine/core/type.h"
#include "world/hud/InteractiveTipsUI.h"
#include "world/hud/MobileInputUIForm.h"

void RegisterWorldHudTypes() {
  engine::Types::Register<InteractiveTipsUI>();
  engine::Types::Register<MobileInputUIForm>();
  engine::Types::Method("OnJump", &MobileInputUIForm::OnJump);
  engine::Types::Method("OnJumpEnd", &MobileInputUIForm::OnJumpEnd);
}
