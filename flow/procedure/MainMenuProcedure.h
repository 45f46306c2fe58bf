// The main menu: opens it, starts the game scene on request, goes back to the entry scene on sign-out.
#pragma once

#include <string>

#include "framework/procedure/ProcedureBase.h"

struct QVDUser;

class MainMenuProcedure : public ProcedureBase, public MainMenuFlow {
  ENGINE_TYPE(MainMenuProcedure, ProcedureBase)
 public:
  ProcedureOwnerPtr owner;
  // Set on the owner by a way into play that failed (bad story content): the menu then tells the player.
  inline static const std::string StoryErrorDataKey = "StoryError";  // bool

  // Resumes time, freezes the player, opens "MainMenu" one frame later (and "ErrorMenu" over it after a
  // failed start of play).
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr& owner) override;
  MainMenuFlow* MainMenu() override { return this; }

  // Closes "MainMenu" and loads `sceneName`, keeping the forms and releasing the music.
  void StartGame(const std::string& sceneName) override;
  // Closes "MainMenu" and loads the entry scene (which routes to the login).
  void LeaveGame();

  // The store's sign-out notice.
  void OnLogout(const QVDUser* user);
};
