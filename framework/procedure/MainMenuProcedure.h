// The main menu: starts the game or signs out.
#pragma once

#include "framework/procedure/ProcedureBase.h"

class MainMenuProcedure : public ProcedureBase {
  ENGINE_TYPE(MainMenuProcedure, ProcedureBase)
};
