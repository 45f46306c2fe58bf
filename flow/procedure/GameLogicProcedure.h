// The procedure of play: resets or restores the game on entry, turns the managers' callbacks into
// bus events, reacts to endings, achievements and adverts, and offers the in-game operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/type.h"
#include "framework/base/GameManager.h"
#include "framework/event/EventArgs.h"
#include "framework/procedure/ProcedureBase.h"

struct Ending;
struct Archive;
struct ItemStack;

class GameLogicProcedure : public ProcedureBase, public InGameFlow {
  ENGINE_TYPE(GameLogicProcedure, ProcedureBase)
 public:
  bool logicRunning = false;
  ProcedureOwnerPtr owner;                  // the owner it was entered with
  GameStatus status = GameStatus::Running;  // the application status the pause watch saw last

  bool IsLogicRunning() const override { return logicRunning; }
  // Fires the pause event, stops time, then LogicPause.
  void PauseGame() override;
  // Fires the resume event, restarts time, then LogicResume.
  void ResumeGame() override;
  // Only the flag and the music; the time scale stays as it is. LogicResume does nothing while the game is
  // paused or held (a message that hides itself under the pause menu must not set the story going).
  void LogicPause() override;
  void LogicResume() override;
  // What is up over the story (a save or load screen, the story selector, an advert) holds it: the logic
  // pauses with the first hold and runs again when the last one is released, unless the game is paused.
  void HoldLogic(const std::string& by) override;
  void ReleaseLogic(const std::string& by) override;
  bool Held() const { return !holds_.empty(); }

  // Joins the managers and the bus, resumes, closes any card, restores the opened slot or resets.
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  // The pause watch: a change of the application's status to Paused becomes a game pause.
  void OnUpdate(const ProcedureOwnerPtr& owner) override;
  // Stops the music, leaves everything joined on entry, unfreezes the player.
  void OnLeave(const ProcedureOwnerPtr& owner) override;
  InGameFlow* InGame() override { return this; }

  // Resets the game and loads the saved game scene again ("Pandrel_Text" when none is saved).
  void ReloadGameScene() override;
  void BackToMainMenu() override;
  // The staged crash screen.
  void CrashGame();
  // Saves "Pandrel_Text" as the game scene.
  void ResetDefaultGameScene();

  // Characteristics, inventory and story variables back to their start.
  void ResetGameState();

  // Manager callbacks, re-published on the bus.
  void OnGameSucceed(Ending* ending);
  void OnGameOver(Ending* ending);
  void OnGameEndingCompleted(Ending* ending);
  void OnArchiveCompleted(::Archive* archive);
  void OnMessagePushed(const engine::Value& message);
  void OnMessagePoped(const engine::Value& message);
  void OnNotifyPushed(const std::vector<engine::Value>& values);
  void OnItemAdd(std::shared_ptr<ItemStack> stack);
  void OnItemReduce(std::shared_ptr<ItemStack> stack);
  void OnItemUse(std::shared_ptr<ItemStack> stack);
  void OnInputEnable();
  void OnInputDisable();

  // Bus handlers.
  void OnGamePause(EventArgs& e);
  void OnGameResume(EventArgs& e);
  void OnGameReloaded(EventArgs& e);
  // Counters, the reached endings saved, the ending screen.
  void OnStoryEndingCompleted(EventArgs& e);
  void OnArchiveCompletedEvent(EventArgs& e);
  void OnShowAdSuccess(EventArgs& e);
  // The screens that hold the story while they are shown.
  void OnFormOpened(EventArgs& e);
  void OnFormClosed(EventArgs& e);
  // The scene's story could not start: the player is told and taken back to the main menu.
  void OnStoryStartFailed(const std::string& cause);

 private:
  void Join(bool join);
  std::vector<std::string> holds_;
  bool paused_ = false;  // between PauseGame and ResumeGame
};
