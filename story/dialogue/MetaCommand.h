// The operations a meta-dialogue command line may call, with the kinds of their arguments, in the order a
// line's name is looked up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class VirtualCamera;
}

// The kind of one argument of a command line, as its suffix says.
enum class MetaArgKind { None, Text, Float, Int, Long, Bool };

struct MetaArgument {
  MetaArgKind kind = MetaArgKind::None;
  std::string text;
  float f = 0;
  int32_t i = 0;
  int64_t l = 0;
  bool b = false;
};

// Types one "|"-separated part of a command line. False when the part reads as a number that does not
// convert ("2.x", "wordd"); `out` then holds nothing.
bool TypeMetaArgument(const std::string& part, MetaArgument& out);
// A float as the jump delay and the float suffix read it: white space around and a leading "+" allowed,
// independent of the locale. False when it does not convert.
bool ParseMetaFloat(const std::string& text, float& out);

// One entry of the command table: the name matched in any letter case and the parameter kinds matched
// exactly, position by position.
struct MetaCommandEntry {
  std::string commandName;
  std::vector<MetaArgKind> parameters;
  std::string className;  // the class that declares the operation
  std::function<void(const std::vector<MetaArgument>&)> call;
};

// The command table, built on first use.
const std::vector<MetaCommandEntry>& MetaCommandTable();
// Command names compare in any letter case.
bool MetaCommandNameEquals(std::string_view a, std::string_view b);

// What commands reach in higher layers, set where those layers register their types. An unset target
// makes its command log and do nothing.
struct MetaCommandTargets {
  // Hands a virtual camera to the camera watch for `seconds` of game time.
  std::function<void(engine::VirtualCamera*, float)> watchCamera;
  // Sets the input hub's freeze switch; false when the hub cannot be had.
  std::function<bool(bool)> disableInput;
  std::function<void()> showCinemaMask;
  std::function<void()> hideCinemaMask;
};
MetaCommandTargets& MetaCommandHosts();

// The command classes. None is a scene component, so each call runs on a new instance.
class MetaCommand_Shutdown {
 public:
  void Shutdown();
  void Shutdown(float time);  // after `time` seconds of game time
};
class MetaCommand_CamvoroManager {
 public:
  void WatchCamera(const std::string& cameraName, float watchingTime);
};
class MetaCommand_InputManager {
 public:
  void DisableInput(bool status);
};
class MetaCommand_SaveData {
 public:
  void SaveData(const std::string& key, int32_t value);
  void SaveData(const std::string& key, float value);
  void SaveData(const std::string& key, bool value);
  void SaveData(const std::string& key, const std::string& value);
};
class MetaCommand_CinemaMask {
 public:
  void ShowCinemaMask();
  void HideCinemaMask();
};
class MetaCommand_Wait {
 public:
  void Wait(float time);
};
