/*
 * Turns the parts of a command line into typed arguments and keeps the table that maps a name and
 * argument kinds to an operation. Semantic_Command types each part with TypeMetaArgument, finds a
 * fitting entry in MetaCommandTable and calls it. The entries forward to small stateless classes
 * that act on the world, the save component, the dialogue manager or the callbacks in
 * MetaCommandHosts. Those callbacks are read at call time, so they may be set after the table is
 * built.
 */
#include "story/dialogue/MetaCommand.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/save/SaveComponent.h"
#include "story/dialogue/MainThreadRunner.h"
#include "story/dialogue/MetaDialogueManager.h"

namespace {

bool EndsWith(std::string_view s, char c) { return !s.empty() && s.back() == c; }

// Drops every occurrence, not just the last: "a$b$" without '$' is "ab".
std::string Without(std::string_view s, char c) {
  std::string out;
  for (char ch : s)
    if (ch != c) out += ch;
  return out;
}

std::string_view Trimmed(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Succeeds only when the number takes up the whole trimmed text; `out` is left alone on failure. "
// +5 " gives 5, while "5x" and "+ 5" fail.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  std::string_view s = Trimmed(text);
  // from_chars accepts no leading plus sign, so one is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+' || s.front() == ' ') return false;
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A value outside T's range sets `ec`: "3000000000" fails as int32_t instead of wrapping.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One body for the SaveData overloads; a missing store or a refused value costs a warning and the
// dialogue goes on.
template <class T>
void Store(const std::string& key, const T& value) {
  SaveComponent* save = GameEntry::Save();
  if (!save) {
    engine::LogWarning("meta dialogue: SaveData '" + key + "' found no save store");
    return;
  }
  if (!save->Save(key, value)) engine::LogWarning("meta dialogue: SaveData '" + key + "' was not stored");
}

// Lookup takes the first entry whose name, argument count and kinds all match, so overloads need
// distinct kinds. The lambdas index `a` unchecked and rely on that match. No entry takes a Long,
// so a part such as "5l" fits none.
std::vector<MetaCommandEntry> BuildTable() {
  using K = MetaArgKind;
  using Args = const std::vector<MetaArgument>&;
  std::vector<MetaCommandEntry> t;
  t.push_back({"Shutdown", {}, "MetaCommand_Shutdown", [](Args) { MetaCommand_Shutdown().Shutdown(); }});
  t.push_back({"Shutdown", {K::Float}, "MetaCommand_Shutdown", [](Args a) {
                 MetaCommand_Shutdown().Shutdown(a[0].f);
               }});
  t.push_back({"WatchCamera", {K::Text, K::Float}, "MetaCommand_CamvoroManager", [](Args a) {
                 MetaCommand_CamvoroManager().WatchCamera(a[0].text, a[1].f);
               }});
  t.push_back({"DisableInput", {K::Bool}, "MetaCommand_InputManager", [](Args a) {
                 MetaCommand_InputManager().DisableInput(a[0].b);
               }});
  t.push_back({"SaveData", {K::Text, K::Int}, "MetaCommand_SaveData", [](Args a) {
                 MetaCommand_SaveData().SaveData(a[0].text, a[1].i);
               }});
  t.push_back({"SaveData", {K::Text, K::Float}, "MetaCommand_SaveData", [](Args a) {
                 MetaCommand_SaveData().SaveData(a[0].text, a[1].f);
               }});
  t.push_back({"SaveData", {K::Text, K::Bool}, "MetaCommand_SaveData", [](Args a) {
                 MetaCommand_SaveData().SaveData(a[0].text, a[1].b);
               }});
  t.push_back({"SaveData", {K::Text, K::Text}, "MetaCommand_SaveData", [](Args a) {
                 MetaCommand_SaveData().SaveData(a[0].text, a[1].text);
               }});
  t.push_back({"ShowCinemaMask", {}, "MetaCommand_CinemaMask", [](Args) {
                 MetaCommand_CinemaMask().ShowCinemaMask();
               }});
  t.push_back({"HideCinemaMask", {}, "MetaCommand_CinemaMask", [](Args) {
                 MetaCommand_CinemaMask().HideCinemaMask();
               }});
  t.push_back({"Wait", {K::Float}, "MetaCommand_Wait", [](Args a) { MetaCommand_Wait().Wait(a[0].f); }});
  return t;
}

}  // namespace

bool ParseMetaFloat(const std::string& text, float& out) { return ParseWhole(text, out); }

bool TypeMetaArgument(const std::string& part, MetaArgument& out) {
  out = MetaArgument();
  // The text suffix is tested first, so "1.5$" stays the text "1.5".
  if (EndsWith(part, '$')) {
    out.kind = MetaArgKind::Text;
    out.text = Without(part, '$');
    return true;
  }
  // A dot alone makes a float: "2.5" and "2f" both land here, and "2.5d" fails because the d is
  // left over.
  if (part.find('.') != std::string::npos || EndsWith(part, 'f')) {
    out.kind = MetaArgKind::Float;
    if (ParseWhole(Without(part, 'f'), out.f)) return true;
  } else if (EndsWith(part, 'd')) {
    out.kind = MetaArgKind::Int;
    if (ParseWhole(Without(part, 'd'), out.i)) return true;
  } else if (EndsWith(part, 'l')) {
    out.kind = MetaArgKind::Long;
    if (ParseWhole(Without(part, 'l'), out.l)) return true;
  } else {
    // An unmarked part such as "7" keeps kind None and still returns true; Semantic_Command
    // reports it once an entry with that name and argument count turns up.
    if (IEquals(part, "true") || IEquals(part, "false")) {
      out.kind = MetaArgKind::Bool;
      out.b = IEquals(part, "true");
    }
    return true;
  }
  out = MetaArgument();
  return false;
}

const std::vector<MetaCommandEntry>& MetaCommandTable() {
  static const std::vector<MetaCommandEntry> table = BuildTable();
  return table;
}

bool MetaCommandNameEquals(std::string_view a, std::string_view b) { return IEquals(a, b); }

MetaCommandTargets& MetaCommandHosts() {
  static MetaCommandTargets hosts;
  return hosts;
}

void MetaCommand_Shutdown::Shutdown() { engine::World::current().RequestQuit(); }

void MetaCommand_Shutdown::Shutdown(float time) {
  // The world is looked up when the wait ends, not when the line runs.
  MainThreadRunner::WaitInvoke(time, [] { engine::World::current().RequestQuit(); });
}

// An unknown object name or an object without a virtual camera ends the call quietly; only an
// unset watcher is logged.
void MetaCommand_CamvoroManager::WatchCamera(const std::string& cameraName, float watchingTime) {
  engine::Object* found = engine::World::current().FindObject(cameraName);
  if (!found) return;
  auto* camera = found->GetComponent<engine::VirtualCamera>();
  if (!camera) return;
  if (!MetaCommandHosts().watchCamera) {
    engine::LogWarning("meta dialogue: WatchCamera '" + cameraName +
                       "': nothing watches cameras in this build yet");
    return;
  }
  MetaCommandHosts().watchCamera(camera, watchingTime);
}

void MetaCommand_InputManager::DisableInput(bool status) {
  if (MetaCommandHosts().disableInput) MetaCommandHosts().disableInput(status);
}

void MetaCommand_SaveData::SaveData(const std::string& key, int32_t value) { Store(key, value); }
void MetaCommand_SaveData::SaveData(const std::string& key, float value) { Store(key, value); }
void MetaCommand_SaveData::SaveData(const std::string& key, bool value) { Store(key, value); }
void MetaCommand_SaveData::SaveData(const std::string& key, const std::string& value) { Store(key, value); }

void MetaCommand_CinemaMask::ShowCinemaMask() {
  if (MetaCommandHosts().showCinemaMask) MetaCommandHosts().showCinemaMask();
}
void MetaCommand_CinemaMask::HideCinemaMask() {
  if (MetaCommandHosts().hideCinemaMask) MetaCommandHosts().hideCinemaMask();
}

// Pauses nothing itself: PlayRoutine spends the value before its next line. Set by a dialogue's
// last line, it delays the first line of the next dialogue; zero or less gives no delay.
void MetaCommand_Wait::Wait(float time) {
  if (MetaDialogueManager* manager = MetaDialogueManager::Instance()) manager->dialogueWaitTime(time);
}
