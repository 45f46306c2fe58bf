/*
 * Runs the developer console of debug builds: a button or key opens it, a text field takes a line,
 * and the commands answer into a log. OnGUI drives everything, calling Open, Invoke and Close; the
 * last two steps of opening and closing happen later, in the ChangeStatus routine. The log, the
 * command list, the open flag and the remembered cursor belong to the world, while the component
 * holds the database and the text being typed. Init has to run before lines are entered, since the
 * command list is empty until then.
 */
#include "extras/console/ConsoleTerminal.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/gui/gui.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "extras/console/Commands.h"

namespace {

// Kept apart from the component, so the log and commands do not go away with it. `terminal` may
// stop pointing at a live component, which is why Terminal() tests it on each call.
struct ConsoleState {
  engine::Ref<ConsoleTerminal> terminal;
  std::vector<std::unique_ptr<CommandBase>> commands;
  std::vector<std::string> commandLog;
  glm::vec2 logScrollViewPos{0.0f};
  engine::CursorLockMode lastLockedMode = engine::CursorLockMode::None;
  bool cursorVisible = true;
  bool opend = false;
};

ConsoleState& State() { return engine::world().Static<ConsoleState>(); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Narrows the range [b, e) from both ends; text of nothing but white space ends with b == e and
// gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void FreeCursor() {
  engine::Input& input = engine::Input::Get();
  input.SetCursorLockState(engine::CursorLockMode::None);
  input.SetCursorVisible(true);
}

}  // namespace

// Bytes outside A to Z, including those of UTF-8 letters, pass through unchanged.
std::string ConsoleLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

void CommandBase::Print(const std::string& msg) { ConsoleTerminal::PushLog(msg); }

// Takes the remembered component if it is alive, else one found in the world, else a new one. A
// found or new one is remembered and kept across scene loads, so later calls return the same
// component.
ConsoleTerminal* ConsoleTerminal::Terminal() {
  ConsoleState& s = State();
  if (ConsoleTerminal* live = s.terminal.get()) return live;
  engine::World& w = engine::world();
  ConsoleTerminal* found = w.FindFirst<ConsoleTerminal>();
  if (!found) found = w.CreateObject("ConsoleTerminal")->AddComponent<ConsoleTerminal>();
  s.terminal = found;
  w.KeepAcrossLoads(found->object());
  return found;
}

AssetDataBase* ConsoleTerminal::DataBase() { return Terminal()->dataBase.get(); }
bool ConsoleTerminal::Opend() { return State().opend; }
void ConsoleTerminal::SetOpend(bool open) { State().opend = open; }
void ConsoleTerminal::PushLog(const std::string& log) { State().commandLog.push_back(log); }
const std::vector<std::string>& ConsoleTerminal::CommandLog() { return State().commandLog; }
const std::vector<std::unique_ptr<CommandBase>>& ConsoleTerminal::Commands() { return State().commands; }
glm::vec2& ConsoleTerminal::logScrollViewPos() { return State().logScrollViewPos; }
engine::CursorLockMode ConsoleTerminal::lastLockedMode() { return State().lastLockedMode; }
bool ConsoleTerminal::cursorVisible() { return State().cursorVisible; }

void ConsoleTerminal::Init() {
  State().commands = MakeConsoleCommands();
  ConsoleTerminal* terminal = Terminal();
  // A console made here (none placed in the scene) looks names up in the authored list.
  if (terminal && !terminal->dataBase)
    terminal->dataBase = engine::Assets::Get().Load<AssetDataBase>(kDataBasePath);
  if (terminal && engine::Platform::Get().debugBuild) engine::LogInfo("Terminal Init Finish");
}

void ConsoleTerminal::Open() {
  ConsoleState& s = State();
  engine::Input& input = engine::Input::Get();
  // Must be read before FreeCursor, or closing would restore the freed cursor instead of the
  // game's.
  s.lastLockedMode = input.cursorLockState();
  s.cursorVisible = input.cursorVisible();
  FreeCursor();
  ConsoleTerminal* t = Terminal();
  t->StartRoutine(t->ChangeStatus(true));
}

void ConsoleTerminal::Close() {
  ConsoleState& s = State();
  // The next opening starts with an empty log.
  s.commandLog.clear();
  engine::Input& input = engine::Input::Get();
  input.SetCursorLockState(s.lastLockedMode);
  input.SetCursorVisible(s.cursorVisible);
  ConsoleTerminal* t = Terminal();
  t->StartRoutine(t->ChangeStatus(false));
}

engine::Routine ConsoleTerminal::ChangeStatus(bool open) {
  // The key press that asked for the change must not act on the console again in this frame.
  co_await engine::EndOfFrame();
  // Escape both opens and closes the console, so a flag changed at once could let one press do
  // both.
  co_await engine::NextFixedStep();
  ConsoleState& s = State();
  s.opend = open;
  // The frames between Close and now forced the cursor free again; the saved state is what closing restores.
  if (!open) {
    engine::Input& input = engine::Input::Get();
    input.SetCursorLockState(s.lastLockedMode);
    input.SetCursorVisible(s.cursorVisible);
  }
}

bool ConsoleTerminal::SpecialCommand(const std::string& command) {
  // The whole line must be the word: `help` with a trailing space goes to the commands instead. As
  // the log is drawn newest first, the last command's help ends up on top.
  if (ConsoleLower(command) != "help") return false;
  for (const auto& c : State().commands) PushLog(c->HelpText());
  return true;
}

void ConsoleTerminal::Invoke(const std::string& command) {
  if (engine::IsBlank(command)) return;
  if (SpecialCommand(command)) return;
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    // Splits at single spaces: `item get key` finds spaces at 4 and 8 and gives three words. A
    // double space gives an empty word that shifts the later ones, and a tab between words does
    // not separate them.
    size_t space = command.find(' ', start);
    words.push_back(
        Trim(command.substr(start, space == std::string::npos ? std::string::npos : space - start)));
    // Tested after the push, so the text behind the last space still becomes a word.
    if (space == std::string::npos) break;
    start = space + 1;
  }
  // A command may change the list (a new Init); try a stable snapshot of it.
  std::vector<CommandBase*> commands;
  for (const auto& c : State().commands) commands.push_back(c.get());
  // The first command to accept ends the search. A refusal does not say why, so an unknown command
  // and a failed one both end in the Failure line.
  for (CommandBase* c : commands)
    if (c->OnCommand(words)) {
      PushLog("<color=green>Success</color> ->" + command);
      return;
    }
  PushLog("<color=red> Failure </color>->" + command);
}

// At the right edge, halfway down: the game's own controls along the top (the story skip, the control bar,
// which fills the top right of a tall window) and the tab column on the left stay uncovered.
engine::GuiRect ConsoleTerminal::TerminalButtonRect(int width, int height) {
  const float w = float(width), h = float(height);
  // On 1920 x 1080 this is a 384 x 54 button at x = 1536, y = 513.
  return {w - w * 0.2f, (h - h * 0.05f) / 2.0f, w * 0.2f, h * 0.05f};
}

// Ends where the input line begins, and inside the screen, so no entry is drawn over the typed text.
engine::GuiRect ConsoleTerminal::LogViewRect(int width, int height) {
  const float w = float(width), h = float(height);
  // The integer half matches halfH in OnGUI, so both meet at odd heights too. At 1080 the view
  // runs from 108 to 486; at a height of 1 the difference is negative and is raised to 0.
  const float top = h * 0.1f, fieldTop = float(height / 2) - h * 0.05f;
  return {w * 0.1f, top, w * 0.8f, std::max(0.0f, fieldTop - top)};
}

// Follows the shorter side: 1920 x 1080 gives 36, and below 30 pixels the 0 is raised to 1.
int ConsoleTerminal::SkinFontSize(int width, int height) { return std::max(1, std::min(width, height) / 30); }

void ConsoleTerminal::OnGUI() {
  if (!engine::Platform::Get().debugBuild) return;
  engine::Gui& gui = engine::Gui::Get();
  const int W = engine::Gui::ScreenWidth();
  const int H = engine::Gui::ScreenHeight();
  const float w = float(W), h = float(H);
  const int skin = SkinFontSize(W, H);
  ConsoleState& s = State();
  // Repeated on each pass while open, so a cursor locked by the game meanwhile is freed again.
  if (s.opend) FreeCursor();

  if (!s.opend) {
    if (gui.Button(TerminalButtonRect(W, H), "Terminal", skin) || engine::Gui::KeyDown("escape")) Open();
    return;
  }
  gui.Box({0, 0, w, h}, "", skin);
  const int halfW = W / 2, halfH = H / 2;
  // One line per entry plus its line breaks, so every entry can be scrolled to.
  size_t lines = 0;
  // Item's help text has three line breaks and counts as 4 lines.
  for (const std::string& entry : s.commandLog)
    lines += 1 + size_t(std::count(entry.begin(), entry.end(), '\n'));
  const float contentHeight = gui.LineHeight(kLogFontSize) * 1.5f * float(lines);
  gui.BeginScrollView(LogViewRect(W, H), s.logScrollViewPos, {w, contentHeight});
  // Newest first, so the latest result shows without scrolling.
  for (auto it = s.commandLog.rbegin(); it != s.commandLog.rend(); ++it) gui.Label(*it, kLogFontSize, true);
  gui.EndScrollView();
  gui.TextField({0, float(halfH) - h * 0.05f, w, h * 0.05f}, command, kFieldFontSize);
  if (gui.Button({float(halfW), float(halfH) + h * 0.05f, w * 0.2f, h * 0.05f}, "Confirm", skin) ||
      engine::Gui::KeyDown("return")) {
    Invoke(command);
    command.clear();
  }
  // The flag is tested again because a command run by Invoke may have changed it through SetOpend.
  if (s.opend &&
      (gui.Button({float(halfW) - w * 0.2f, float(halfH) + h * 0.05f, w * 0.2f, h * 0.05f}, "Cancel", skin) ||
       engine::Gui::KeyDown("escape")))
    Close();
}

void ConsoleTerminal::Awake() {
  ConsoleState& s = State();
  // Handles a scene that brings a second console while the kept one lives: the newcomer's whole
  // object goes. While Terminal() is creating one, the reference is still empty, so the new
  // component is not taken for a duplicate.
  if (ConsoleTerminal* live = s.terminal.get(); live && live != this) {
    engine::world().Destroy(&object());
    return;
  }
}

void ConsoleTerminal::OnEnable() { engine::Gui::Get().Add({this, &ConsoleTerminal::OnGUI}); }

// Must name the same object and method as OnEnable, so that the GUI stops calling a component that
// is disabled or about to go.
void ConsoleTerminal::OnDisable() { engine::Gui::Get().Remove({this, &ConsoleTerminal::OnGUI}); }

void ConsoleTerminal::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  // A database set in content takes precedence, as Init loads the default just when this is empty.
  a("dataBase", dataBase);
  a("command", command);
}
