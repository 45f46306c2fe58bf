// The fake computer terminal: a boot text typed out line by line, an echo of what the player enters
// and a few shell commands answered with jokes.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

class ComputerUIForm : public engine::Behaviour {
  ENGINE_TYPE(ComputerUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::RectTransform> panel;  // shown and hidden
  std::string launchInfo;                    // the boot text, a line each
  std::string commandHeader;                 // the prompt put before each echoed line
  float commandLineWaitTime = 0.2f;          // game seconds between boot lines
  engine::Ref<engine::Text> commandText;     // the output
  engine::Ref<engine::InputField> commandInput;
  engine::Ref<engine::Button> enterButton;
  engine::Ref<engine::Button> closeButton;
  engine::UiEvent<> OnUIOpenEvent;
  engine::UiEvent<> OnUICloseEvent;
  engine::UiEvent<> OnDeleteCommandInvoked;
  engine::UiEvent<> OnShutdownCommandInvoked;  // no command raises it; content may

  void OpenUIForm();
  // Hides the panel; a boot text still being typed goes on behind it.
  void CloseUIForm();
  void OnEnterButtonClicked();
  // Appends "\n" + the prompt + `command` to the output.
  void AppendCommand(std::string command);
  // Empties the output and types the boot text again from its first line.
  void ShowLaunchCommand();

  // The output as it stands (the label's text, or what it would be without a label).
  const std::string& output() const { return output_; }
  bool booting() const { return ShowCommandCor.running(); }

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine ShowCommand();
  void Append(const std::string& text);

  engine::RoutineHandle ShowCommandCor;
  std::string output_;
};
