// The input model of a world: keys, named axes and buttons, mouse, touches, accelerometer, screen and cursor.
#pragma once

#include <array>
#include <bitset>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/scene/world.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels from the bottom-left of the screen, y up
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// The values content and game code compare orientations with.
enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};
ENGINE_ENUM_VALUES(ScreenOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight,
                   AutoRotation)

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };
ENGINE_ENUM_VALUES(CursorLockMode, None, Locked, Confined)

// Screen size in pixels, dots per inch, orientation and what automatic rotation may choose.
class Screen {
 public:
  static Screen& Get();  // the current world's

  int width() const { return width_; }
  int height() const { return height_; }
  // 0 when the display does not say.
  float dpi() const { return dpi_; }
  // The orientation last asked for; with automatic rotation (or nothing asked) the one the
  // screen's shape gives: taller than wide reads portrait, otherwise landscape left.
  ScreenOrientation orientation() const;
  void SetOrientation(ScreenOrientation o) { requested_ = o; }
  ScreenOrientation deviceOrientation() const;

  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;

  // What the platform reports (a window resize, a test).
  void SetSize(int width, int height);
  void SetDpi(float dpi) { dpi_ = dpi; }

 private:
  int width_ = 1920;
  int height_ = 1080;
  float dpi_ = 0.0f;
  ScreenOrientation requested_ = ScreenOrientation::Unknown;
};

// One entry of the input settings. Several entries may share a name; the one whose value is
// largest in magnitude answers.
struct AxisSetting {
  enum class Kind { Keys, MouseX, MouseY, MouseWheel };
  std::string name;
  Kind kind = Kind::Keys;
  // Key names ("a", "left", "space", "mouse 0"...); empty when unused.
  std::string positive, negative, altPositive, altNegative;
  float gravity = 3.0f;      // units per second back to 0 when released
  float sensitivity = 3.0f;  // units per second toward the target (keys) or the delta factor (mouse)
  float dead = 0.001f;       // magnitudes below this read as 0
  bool snap = true;          // pressing the opposite direction starts from 0
  bool invert = false;
};

// The input settings the game is built with: "Horizontal", "Vertical", "Fire1".."Fire3", "Jump",
// "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Submit", "Cancel".
std::vector<AxisSetting> DefaultAxisSettings();

// A queued device event; both the window's event pump and scripted input produce these.
struct InputEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,   // absolute position
    MouseDelta,  // relative motion only (a locked cursor)
    Wheel,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    Text,
    Acceleration,
    Resize,
    Focus,
  };
  Kind kind = Kind::KeyDown;
  int code = 0;              // key index, mouse button or finger id
  glm::vec2 position{0.0f};  // pixels from the bottom-left, y up
  glm::vec2 delta{0.0f};     // mouse motion (y up) or wheel (y positive away from the player)
  glm::vec3 vector{0.0f};    // acceleration
  std::string text{};        // UTF-8 typed text
  bool repeat = false;       // a held key's repeat: types again but is no new press
  bool flag = false;         // Focus: gained
};

// A device feed polled at the start of each frame (the SDL event pump).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Pushes this frame's device events into `input`.
  virtual void Pump(class Input& input) = 0;
  // The cursor settings changed; the window applies them.
  virtual void ApplyCursor(CursorLockMode /*lock*/, bool /*visible*/) {}
};

// The frame's input state. Queued events become state once per frame, before Start and Update;
// "Down" and "Up" read true for exactly the frame in which they happened.
class Input {
 public:
  explicit Input(World& world);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The current world's input (made on first use; its frame step joins the world's systems).
  static Input& Get();

  // Named axes and buttons of the settings. An unknown name logs once and reads 0 / false.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Keys by name ("a", "space", "escape", "left shift", "up", "f1", "mouse 0"...). An unknown
  // name logs once and reads false.
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // UTF-8 text typed this frame; a backspace is "\b" and Return/Enter is "\n".
  const std::string& inputString() const { return inputString_; }

  // Mouse buttons 0 (primary), 1 (secondary), 2 (middle).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Pixels from the bottom-left, y up; the screen centre while the cursor is locked.
  glm::vec2 mousePosition() const;
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  glm::vec2 mouseScrollDelta() const { return scrollDelta_; }
  bool mousePresent = true;

  // Touches in the order they began. Ended and cancelled touches stay listed for their frame.
  int touchCount() const { return int(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(size_t(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool touchSupported() const { return touchSupported_; }
  // The primary mouse button drives finger 0 (a desktop standing in for a phone).
  bool mouseAsTouch = false;
  // The first finger drives the primary mouse button and the mouse position, as phones do.
  bool touchesAsMouse = true;

  // In g; a device lying flat reads (0, 0, -1).
  glm::vec3 acceleration() const { return acceleration_; }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  CursorLockMode cursorLockState() const { return lock_; }
  void SetCursorLockState(CursorLockMode mode);
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible);
  bool hasFocus() const { return focus_; }

  // Settings: replace or extend the named axes and buttons.
  const std::vector<AxisSetting>& axisSettings() const { return settings_; }
  void SetAxisSettings(std::vector<AxisSetting> settings);

  // Feeding. Every call queues an event for the next poll; unknown key names log and are dropped.
  void Push(InputEvent event);
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  // Presses (releases) the first key bound to a named button.
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  void PressMouse(int button);
  void ReleaseMouse(int button);
  void MoveMouse(glm::vec2 position);
  void MoveMouseBy(glm::vec2 delta);
  void Scroll(glm::vec2 delta);
  void TouchDown(int fingerId, glm::vec2 position);
  void TouchMove(int fingerId, glm::vec2 position);
  void TouchUp(int fingerId);
  void TouchCancel(int fingerId);
  void TypeText(std::string_view utf8);
  void SetAcceleration(glm::vec3 g);
  void SetScreenSize(int width, int height);

  // A device feed pumped at each poll (not owned; nothing to detach it).
  void SetSource(InputSource* source);
  InputSource* source() const { return source_; }

  // Turns the queued events into this frame's state; runs once per frame, whoever asks first.
  void Poll();
  int polledFrame() const { return polledFrame_; }

  // Key indices for names, for sources that map device codes; -1 when unknown.
  static int KeyIndex(std::string_view name);
  static const std::string& KeyName(int index);
  static int KeyCount();

 private:
  class FrameStep;
  struct AxisState {
    float value = 0.0f;
  };

  static constexpr int kMaxKeys = 160;
  using KeySet = std::bitset<kMaxKeys>;

  void Apply(const InputEvent& e);
  void SetKey(int index, bool down);
  void SetMouseButton(int button, bool down, bool fromTouch);
  void BeginTouch(int id, glm::vec2 p, bool fromMouse);
  void MoveTouch(int id, glm::vec2 p, bool fromMouse);
  void EndTouch(int id, bool cancel, bool fromMouse);
  Touch* FindTouch(int id);
  void UpdateAxes(float dt);
  float KeysValue(const AxisSetting& s) const;
  float RawValue(const AxisSetting& s) const;
  bool KeyHeld(const std::string& key) const;
  bool KeyDownNow(const std::string& key) const;
  bool KeyUpNow(const std::string& key) const;
  // Indices of the settings with this name; empty (logged once) when there is none.
  const std::vector<size_t>& Lookup(std::string_view name) const;
  int KeyOrWarn(std::string_view key) const;

  World& world_;
  std::unique_ptr<FrameStep> step_;
  InputSource* source_ = nullptr;
  std::vector<InputEvent> queue_;
  int polledFrame_ = -1;

  KeySet held_, down_, up_;
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  glm::vec2 mousePos_{0.0f};
  glm::vec2 feedMouse_{0.0f};  // where queued moves leave the mouse
  int primaryFinger_ = -1;     // the finger driving the mouse
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 scrollDelta_{0.0f};
  std::string inputString_;
  std::vector<Touch> touches_;
  bool touchSupported_ = false;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  Screen screen_;
  CursorLockMode lock_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  bool focus_ = true;

  std::vector<AxisSetting> settings_;
  std::vector<AxisState> axes_;
  mutable std::unordered_map<std::string, std::vector<size_t>> byName_;
  mutable std::unordered_map<std::string, bool> warned_;
};

}  // namespace engine
