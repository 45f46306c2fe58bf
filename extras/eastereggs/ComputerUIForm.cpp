/*
 * Runs a make-believe shell on one growing string, output_, which is copied to the label after
 * each change. Opening the form starts a routine that empties the string and adds the boot text
 * line by line; the enter button echoes the typed line into the same string and looks it up in a
 * fixed table of replies. Because both write to output_, a line entered during the boot lands
 * between boot lines. Listeners are added in Awake and removed in OnDestroy.
 */
#include "extras/eastereggs/ComputerUIForm.h"

#include <algorithm>
#include <cctype>

#include "engine/core/report.h"
#include "engine/data/archive.h"

namespace {

std::string Lower(std::string text) {
  // ASCII only: the commands are ASCII, and other letters must stay as typed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

enum class Answer { Joke, Delete, Unknown };

// One table row. `input` must be lower case, since the typed line is lowered before the
// comparison, and `reply` must begin with a line break, since its first character is cut off for
// the report.
struct Command {
  const char* input;
  const char* reply;
  Answer answer;
};

constexpr Command kCommands[] = {
    {"ls", "\n你以为真的Linux系统啊？还能显示目录呢？想多了", Answer::Joke},
    {"sudo ls", "\n你以为真的Linux系统啊？还能显示目录呢？想多了", Answer::Joke},
    {"pwd", "\n你以为真的Linux系统啊？还显示工作目录...想多了！", Answer::Joke},
    {"cd", "\n你以为真的Linux系统啊？cd你个头！", Answer::Joke},
    {"git", "\n咋地？你想克隆几个仓库到游戏里啊？", Answer::Joke},
    {"rm -rf /*", "\nDone", Answer::Delete},
    {"sudo rm -rf /*", "\nDone", Answer::Delete},
    {"rm-rf/*", "\nDone", Answer::Delete},
    {"shutdown", "\nDone", Answer::Delete},
    {"sudo shutdown", "\nDone", Answer::Delete},
};

}  // namespace

void ComputerUIForm::Awake() {
  if (engine::Button* b = enterButton.get()) b->onClick.Add({this, &ComputerUIForm::OnEnterButtonClicked});
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &ComputerUIForm::CloseUIForm});
  // The output echoes what the player typed: read as tags, a typed "<size=500>" would restyle the
  // whole terminal, so the label shows its text as it is.
  if (engine::Text* label = commandText.get()) {
    label->SetRichText(false);
    output_ = label->text();
  }
  // The form starts hidden, so the close event is also raised once here, before any opening.
  CloseUIForm();
}

void ComputerUIForm::OnDestroy() {
  if (engine::Button* b = enterButton.get()) b->onClick.Remove({this, &ComputerUIForm::OnEnterButtonClicked});
  if (engine::Button* b = closeButton.get()) b->onClick.Remove({this, &ComputerUIForm::CloseUIForm});
}

void ComputerUIForm::OpenUIForm() {
  if (engine::RectTransform* p = panel.get()) p->object().SetActive(true);
  ShowLaunchCommand();
  OnUIOpenEvent.Invoke();
}

void ComputerUIForm::CloseUIForm() {
  if (engine::RectTransform* p = panel.get()) p->object().SetActive(false);
  OnUICloseEvent.Invoke();
}

void ComputerUIForm::ShowLaunchCommand() {
  // A boot still running is stopped first; two at once would both append to output_ and mix their
  // lines.
  StopRoutine(ShowCommandCor);
  ShowCommandCor = StartRoutine(ShowCommand());
}

engine::Routine ComputerUIForm::ShowCommand() {
  output_.clear();
  if (engine::Text* label = commandText.get()) label->SetText(output_);
  const double wait = commandLineWaitTime;  // as it was when the boot began
  size_t from = 0;
  while (true) {
    // With "a\nb" the first pass finds the break at 1 and appends "\na", then starts from 2; the
    // second finds none, appends "\nb" and leaves the loop. An empty boot text still appends a
    // single "\n".
    const size_t end = launchInfo.find('\n', from);
    Append("\n" + launchInfo.substr(from, end == std::string::npos ? std::string::npos : end - from));
    co_await engine::EndOfFrame();
    co_await engine::NextFixedStep();
    co_await engine::WaitSeconds(wait);
    // The test stands after the waits, so the routine counts as running until the last line has
    // had its pause too.
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

void ComputerUIForm::Append(const std::string& text) {
  output_ += text;
  if (engine::Text* label = commandText.get()) label->SetText(output_);
}

void ComputerUIForm::AppendCommand(std::string command) {
  engine::Report("terminal", "> " + command);
  Append("\n" + commandHeader + command);
}

void ComputerUIForm::OnEnterButtonClicked() {
  engine::InputField* input = commandInput.get();
  if (!input) return;
  const std::string typed = input->text();
  AppendCommand(typed);
  const std::string lower = Lower(typed);
  Answer answer = Answer::Unknown;
  // The whole line must match: "LS" finds "ls", but "ls " with a trailing space or "cd home" finds
  // nothing and gets just the not-found line.
  for (const Command& c : kCommands)
    if (lower == c.input) {
      answer = c.answer;
      Append(c.reply);
      engine::Report("terminal", std::string(c.reply).substr(1));
      break;
    }
  // A delete command ends here with its event: no not-found line follows, and the input field
  // keeps its text.
  if (answer == Answer::Delete) {
    OnDeleteCommandInvoked.Invoke();
    return;
  }
  // Even a joke ends as a shell would answer a command it does not have.
  const std::string notFound = " -bash: " + typed + ": command not found";
  // For "pwd" the output now holds the prompt with "pwd", the joke, and " -bash: pwd: command not
  // found", in the letter case the player typed.
  Append("\n" + notFound);
  engine::Report("terminal", notFound);
  input->SetText("");
}

void ComputerUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("panel", panel);
  a("launchInfo", launchInfo);
  a("commandHeader", commandHeader);
  a("commandLineWaitTime", commandLineWaitTime);
  a("commandText", commandText);
  a("commandInput", commandInput);
  a("enterButton", enterButton);
  a("closeButton", closeButton);
  a("OnUIOpenEvent", OnUIOpenEvent);
  a("OnUICloseEvent", OnUICloseEvent);
  a("OnDeleteCommandInvoked", OnDeleteCommandInvoked);
  a("OnShutdownCommandInvoked", OnShutdownCommandInvoked);
}
