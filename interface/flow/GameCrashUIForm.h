// The staged crash: quits the application a few seconds of real time after it opens.
#pragma once

#include "engine/routine/routine.h"
#include "framework/ui/UIFormBase.h"

class GameCrashUIForm : public UIFormBase {
  ENGINE_TYPE(GameCrashUIForm, UIFormBase)
 public:
  float crashGameTime = 3.0f;  // seconds of real time

  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Crash();
  engine::RoutineHandle countdown_;
};
