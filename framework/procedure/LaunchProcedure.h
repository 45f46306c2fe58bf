// Tags the player for reporting and goes to the main menu scene.
#pragma once

#include "framework/procedure/ProcedureBase.h"

class LaunchProcedure : public ProcedureBase {
  ENGINE_TYPE(LaunchProcedure, ProcedureBase)
};
