#include "interface/flow/GameCrashUIForm.h"

#include "engine/data/archive.h"
#include "framework/base/GameManager.h"

void GameCrashUIForm::OnOpen() {
  if (countdown_.running()) return;  // opened again while counting: one quit is enough
  countdown_ = StartRoutine(Crash());
}

engine::Routine GameCrashUIForm::Crash() {
  // Real time: the game is usually paused when the crash is staged.
  co_await engine::WaitRealSeconds(crashGameTime);
  GameManager::Instance()->ForceQuitGame();
}

void GameCrashUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("crashGameTime", crashGameTime);
}
