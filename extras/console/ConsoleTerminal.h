// The developer console: a persistent component drawn over the game in debug builds; typed lines go to the
// registered commands in turn.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "extras/console/CommandBase.h"
#include "framework/asset/AssetDataBase.h"

class ConsoleTerminal final : public engine::Behaviour {
  ENGINE_TYPE(ConsoleTerminal, engine::Behaviour)
 public:
  engine::Ref<AssetDataBase> dataBase;  // the named assets the commands look up
  std::string command;                  // the input field's text

  // The live console: the recorded one, else the first in the loaded scenes, else a new object
  // "ConsoleTerminal" with one; whichever is kept across scene loads.
  static ConsoleTerminal* Terminal();
  static AssetDataBase* DataBase();
  static bool Opend();
  static void SetOpend(bool open);
  static void PushLog(const std::string& log);
  // Oldest first.
  static const std::vector<std::string>& CommandLog();
  // In the order lines are tried.
  static const std::vector<std::unique_ptr<CommandBase>>& Commands();
  static glm::vec2& logScrollViewPos();
  static engine::CursorLockMode lastLockedMode();
  static bool cursorVisible();

  // Start-up: registers the commands and makes sure the console exists; a console without a database
  // gets the one at kDataBasePath.
  static void Init();
  static constexpr const char* kDataBasePath = "extras/console/ConsoleDataBase";
  // Saves the cursor state and frees the cursor, then opens after this frame's end and the next physics step.
  static void Open();
  // Empties the log and restores the cursor, then closes with the same deferral.
  static void Close();
  // Runs one typed line and logs its success or failure. What a command throws goes on to the caller.
  static void Invoke(const std::string& command);
  // The built-in "help" (any letter case, untrimmed): every command's help into the log.
  static bool SpecialCommand(const std::string& command);

  // Font size of the skin's buttons, box and labels for a screen; the text field's is kFieldFontSize.
  static int SkinFontSize(int width, int height);
  // Where the closed console's button and the open console's log view are drawn on a screen of that size.
  static engine::GuiRect TerminalButtonRect(int width, int height);
  static engine::GuiRect LogViewRect(int width, int height);
  static constexpr int kFieldFontSize = 40;
  static constexpr int kLogFontSize = 15;

  // The GUI callback: nothing outside debug builds.
  void OnGUI();

  // A second console (from a reloaded entry scene) removes its object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine ChangeStatus(bool open);
};
