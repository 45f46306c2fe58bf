/*
 * Carries out a pause or resume in a fixed order: the event on the bus, the GameManager call, then
 * the logic flag and the music. A missing bus or audio component only skips its own step.
 */
#include "framework/procedure/GameLogicProcedure.h"

#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

void GameLogicProcedure::PauseGame() {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(GamePauseEventArgs());
  GameManager::Instance()->PauseGame();
  LogicPause();
}

void GameLogicProcedure::ResumeGame() {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(GameResumeEventArgs());
  GameManager::Instance()->ResumeGame();
  LogicResume();
}

void GameLogicProcedure::LogicPause() {
  logicRunning = false;
  if (AudioComponent* audio = GameEntry::Audio()) audio->PauseAllMusic();
}

void GameLogicProcedure::LogicResume() {
  logicRunning = true;
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

void GameLogicProcedure::OnUpdate(const ProcedureOwnerPtr&) {
  GameStatus now = GameManager::Instance()->Status;
  // Acts on changes only: Running to Paused pauses once, further Paused frames return here, and a
  // change back to Running is just recorded.
  if (now == status) return;
  status = now;
  if (now == GameStatus::Paused) PauseGame();
}
