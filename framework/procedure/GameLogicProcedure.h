// The procedure of play: whether the play logic runs, the pause controls and the pause watch.
#pragma once

#include "framework/base/GameManager.h"
#include "framework/procedure/ProcedureBase.h"

class GameLogicProcedure : public ProcedureBase {
  ENGINE_TYPE(GameLogicProcedure, ProcedureBase)
 public:
  bool logicRunning = false;
  ProcedureOwnerPtr owner;                  // the owner it was entered with
  GameStatus status = GameStatus::Running;  // the application status the pause watch saw last

  bool IsLogicRunning() const { return logicRunning; }
  // Fires the pause event, stops time, then LogicPause.
  void PauseGame();
  // Fires the resume event, restarts time, then LogicResume.
  void ResumeGame();
  // Only the flag and the music; the time scale stays as it is.
  void LogicPause();
  void LogicResume();

  // The pause watch: a change of the application's status to Paused becomes a game pause.
  void OnUpdate(const ProcedureOwnerPtr& owner) override;
};
