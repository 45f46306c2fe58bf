// The first procedure: counts launches, then the first-launch guide or the launch video.
#pragma once

#include "framework/event/EventArgs.h"
#include "framework/procedure/ProcedureBase.h"

class SplashProcedure : public ProcedureBase {
  ENGINE_TYPE(SplashProcedure, ProcedureBase)
 public:
  ProcedureOwnerPtr owner;  // the owner it was entered with (a new one when none was given)

  // Reads the stored launch count and opens the guide (count below its pages) or the launch video.
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr& owner) override;

  // Bus handlers.
  void OnGuidCompleted(EventArgs& e);
  // Stores the next count; 9 quits, 10 shows the flashback, any other goes on one frame later.
  void OnLaunchVideoCompleted(EventArgs& e);
  void OnFlashBackingComplete(EventArgs& e);
};
