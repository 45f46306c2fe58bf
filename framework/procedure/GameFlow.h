// What the screens and services below the game flow may ask of it. The flow's procedures implement
// these; the screens find them through the current procedure, so they never name a procedure class.
#pragma once

#include <string>

class InGameFlow {
 public:
  virtual bool IsLogicRunning() const = 0;
  virtual void PauseGame() = 0;
  virtual void ResumeGame() = 0;
  virtual void LogicPause() = 0;
  virtual void LogicResume() = 0;
  virtual void HoldLogic(const std::string& by) = 0;
  virtual void ReleaseLogic(const std::string& by) = 0;
  virtual void ReloadGameScene() = 0;
  virtual void BackToMainMenu() = 0;

  // The running procedure's in-game operations; nothing outside play (or without a procedure machine).
  static InGameFlow* Current();

 protected:
  ~InGameFlow() = default;
};

class MainMenuFlow {
 public:
  virtual void StartGame(const std::string& sceneName) = 0;

  // The running procedure's main-menu operations; nothing outside the main menu.
  static MainMenuFlow* Current();

 protected:
  ~MainMenuFlow() = default;
};
