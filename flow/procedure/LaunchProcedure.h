// Tags the player for reporting and goes to the main menu scene.
#pragma once

#include "engine/core/ref.h"
#include "framework/procedure/ProcedureBase.h"

class QVD_LoginModule;

class LaunchProcedure : public ProcedureBase {
  ENGINE_TYPE(LaunchProcedure, ProcedureBase)
 public:
  engine::Ref<QVD_LoginModule> loginModule;
  ProcedureOwnerPtr owner;  // a new one when none was given
  bool launched = false;    // the change to the main menu scene has been asked

  void OnEnter(const ProcedureOwnerPtr& owner) override;
};
