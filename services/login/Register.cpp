/*
 * Registers LoginUIForm, then its two login methods under text names that bindings rely on.
 */
#include "services/login/Register.h"

#include "engine/core/type.h"
#include "services/login/LoginUIForm.h"

void RegisterLoginTypes() {
  using engine::Types;
  Types::Register<LoginUIForm>();
  Types::Method<LoginUIForm>("VexmoraLogin", &LoginUIForm::VexmoraLogin);
  Types::Method<LoginUIForm>("GuestLogin", &LoginUIForm::GuestLogin);
}
