// Start-up: waits for the eight start-up reports, then logs in.
#pragma once

#include "framework/procedure/ProcedureBase.h"

class InitializationProcedure : public ProcedureBase {
  ENGINE_TYPE(InitializationProcedure, ProcedureBase)
};
