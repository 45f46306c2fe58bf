// Start-up: starts the eight parts that load saved data or outside services, waits for their
// reports, then logs in.
#pragma once

#include <cstdint>

#include "framework/event/EventArgs.h"
#include "framework/procedure/ProcedureBase.h"

class InitializationProcedure : public ProcedureBase {
  ENGINE_TYPE(InitializationProcedure, ProcedureBase)
 public:
  ProcedureOwnerPtr owner;
  uint32_t targetInitCount = 8;   // reports that end the wait
  uint32_t currentInitCount = 0;  // reports received

  // Subscribes the count step, then starts the parts in their fixed order.
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  // Changes to the login once the count is reached: never inside a report.
  void OnUpdate(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr& owner) override;

  // The count step for the bus report T.
  template <class T>
  void OnReport(EventArgs& e);
  // The count step for the store wrapper's plain callback.
  void OnVexmoraInitSuccess();

 private:
  void Count(const char* what);
};
