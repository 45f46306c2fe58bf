// The first procedure: the first-launch guide or the launch video.
#pragma once

#include "framework/procedure/ProcedureBase.h"

class SplashProcedure : public ProcedureBase {
  ENGINE_TYPE(SplashProcedure, ProcedureBase)
};
