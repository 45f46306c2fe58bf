// Login and the age check of the store platform.
#pragma once

#include "framework/procedure/ProcedureBase.h"

class LoginProcedure : public ProcedureBase {
  ENGINE_TYPE(LoginProcedure, ProcedureBase)
};
