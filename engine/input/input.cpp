/*
 * Queues key, mouse, touch, text and screen events and, once per world frame, turns them into
 * state that the queries read until the next poll. Feeders such as PressKey and MoveMouse queue
 * events instead of changing what queries see; Poll clears the last frame's edges, pumps the
 * source, applies the queue in order and then eases the key axes. Mouse buttons are mirrored into
 * the key table, so axis settings can bind them like keys. A finger can drive the mouse and the
 * mouse can drive a finger, and the fromMouse and fromTouch flags stop one from echoing back as
 * the other.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/mouse.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// A name's position in this list is its key code: "a" is 0, "0" is 26, "space" is 36. Key events
// carry these codes and the held, down and up bits are indexed by them, so inserting a name shifts
// the code of each one after it.
std::vector<std::string> MakeKeyNames() {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (const char* n :
       {"space",     "return",   "enter",      "escape",      "backspace", "tab",        "delete",
        "insert",    "home",     "end",        "page up",     "page down", "up",         "down",
        "left",      "right",    "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
        "right alt", "left cmd", "right cmd",  "caps lock",   "-",         "=",          "[",
        "]",         "\\",       ";",          "'",           ",",         ".",          "/",
        "`",         "[+]",      "[-]",        "[*]",         "[/]",       "[.]"})
    names.emplace_back(n);
  for (int i = 1; i <= 12; ++i) names.push_back("f" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) names.push_back("[" + std::to_string(i) + "]");
  for (int i = 0; i <= 2; ++i) names.push_back("mouse " + std::to_string(i));
  return names;
}

const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = MakeKeyNames();
  return names;
}

// The keys are views into the strings of KeyNames(), which stay valid because that vector is
// static and not changed once built.
const std::unordered_map<std::string_view, int>& KeyMap() {
  static const auto map = [] {
    std::unordered_map<std::string_view, int> m;
    const auto& names = KeyNames();
    for (size_t i = 0; i < names.size(); ++i) m.emplace(names[i], int(i));
    return m;
  }();
  return map;
}

// Translates a mouse button number to its code in the key table, so button 0 becomes the code of
// "mouse 0".
int MouseKey(int button) { return Input::KeyIndex("mouse " + std::to_string(button)); }

// Steps towards the target without passing it: from 0.9 to 1 with a step of 0.3 gives 1, not 1.2.
float MoveToward(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

// Held by pointer so that the slot can exist empty in the world before Input::Get constructs the
// Input, which needs that world.
struct InputSlot {
  std::unique_ptr<Input> input;
};

}  // namespace

// Screen.

Screen& Screen::Get() { return Input::Get().screen(); }

// Clamped to at least 1 by 1, so a size of zero or less is never stored.
void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

// A square screen counts as landscape, since portrait needs the height to be strictly greater.
ScreenOrientation Screen::deviceOrientation() const {
  return height_ > width_ ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

// An explicit request wins over the screen's shape; Unknown and AutoRotation fall back to the
// shape.
ScreenOrientation Screen::orientation() const {
  if (requested_ == ScreenOrientation::Unknown || requested_ == ScreenOrientation::AutoRotation)
    return deviceOrientation();
  return requested_;
}

// Settings.

std::vector<AxisSetting> DefaultAxisSettings() {
  std::vector<AxisSetting> s;
  auto keys = [&](std::string name, std::string neg, std::string pos, std::string altNeg,
                  std::string altPos) {
    AxisSetting a;
    a.name = std::move(name);
    a.negative = std::move(neg);
    a.positive = std::move(pos);
    a.altNegative = std::move(altNeg);
    a.altPositive = std::move(altPos);
    s.push_back(std::move(a));
  };
  // A rate of 1000 per second makes a button's axis jump fully on or off in one frame: at a frame
  // time of 0.016 s the step is 16, and MoveToward clamps it to the target.
  auto button = [&](std::string name, std::string pos, std::string altPos) {
    AxisSetting a;
    a.name = std::move(name);
    a.positive = std::move(pos);
    a.altPositive = std::move(altPos);
    a.gravity = 1000.0f;
    a.sensitivity = 1000.0f;
    a.snap = false;
    s.push_back(std::move(a));
  };
  // Mouse axes are not smoothed, so sensitivity is a plain factor on the frame's movement: 20
  // pixels at 0.1 read as 2.0.
  auto mouse = [&](std::string name, AxisSetting::Kind kind) {
    AxisSetting a;
    a.name = std::move(name);
    a.kind = kind;
    a.gravity = 0.0f;
    a.sensitivity = 0.1f;
    a.dead = 0.0f;
    a.snap = false;
    s.push_back(std::move(a));
  };
  keys("Horizontal", "left", "right", "a", "d");
  keys("Vertical", "down", "up", "s", "w");
  button("Fire1", "left ctrl", "mouse 0");
  button("Fire2", "left alt", "mouse 1");
  button("Fire3", "left shift", "mouse 2");
  button("Jump", "space", "");
  mouse("Mouse X", AxisSetting::Kind::MouseX);
  mouse("Mouse Y", AxisSetting::Kind::MouseY);
  mouse("Mouse ScrollWheel", AxisSetting::Kind::MouseWheel);
  button("Submit", "return", "enter");
  button("Cancel", "escape", "");
  return s;
}

// The frame step.

class Input::FrameStep final : public System {
 public:
  explicit FrameStep(Input& input) : input_(input) {}
  void PollInput() override { input_.Poll(); }

 private:
  Input& input_;
};

// The settings are in place before the step joins the world, so a poll finds axes_ and byName_
// already built.
Input::Input(World& world) : world_(world), step_(std::make_unique<FrameStep>(*this)) {
  SetAxisSettings(DefaultAxisSettings());
  world_.AddSystem(step_.get());
  // The primary-button view reads what this poll made of the frame; its own poll comes after ours.
  Mouse::Get();
}

// The world was given a plain pointer to the step, so it is unregistered here, before the member
// that owns the step is destroyed.
Input::~Input() { world_.RemoveSystem(step_.get()); }

Input& Input::Get() {
  World& w = World::current();
  auto& slot = w.Static<InputSlot>();
  if (!slot.input) slot.input = std::make_unique<Input>(w);
  return *slot.input;
}

// Matches the exact lower-case spelling and gives -1 for an unknown name, without a warning;
// KeyOrWarn is the variant that logs.
int Input::KeyIndex(std::string_view name) {
  auto it = KeyMap().find(name);
  return it == KeyMap().end() ? -1 : it->second;
}

// An index out of range gives a static empty string, so the returned reference is valid for any
// code.
const std::string& Input::KeyName(int index) {
  static const std::string none;
  const auto& names = KeyNames();
  return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : none;
}

int Input::KeyCount() { return int(KeyNames().size()); }

// axes_ runs parallel to settings_, index for index, and replacing the settings resets each
// smoothed value. Several settings may share a name; byName_ lists their indices in order, and the
// queries combine them.
void Input::SetAxisSettings(std::vector<AxisSetting> settings) {
  settings_ = std::move(settings);
  axes_.assign(settings_.size(), AxisState{});
  byName_.clear();
  for (size_t i = 0; i < settings_.size(); ++i) byName_[settings_[i].name].push_back(i);
}

// An unknown name gives a shared empty list, so callers' loops simply do nothing. Each name is
// logged once, not on each frame's query.
const std::vector<size_t>& Input::Lookup(std::string_view name) const {
  static const std::vector<size_t> none;
  auto it = byName_.find(std::string(name));
  if (it != byName_.end()) return it->second;
  std::string key(name);
  if (!warned_[key]) {
    warned_[key] = true;
    LogWarning("input: no axis or button named '" + key + "' in the input settings");
  }
  return none;
}

int Input::KeyOrWarn(std::string_view key) const {
  int i = KeyIndex(key);
  if (i < 0) {
    // The prefix keeps key names apart from the axis names stored in the same map, so a text
    // unknown as both is reported once for each.
    std::string k = "key:" + std::string(key);
    if (!warned_[k]) {
      warned_[k] = true;
      LogWarning("input: unknown key name '" + std::string(key) + "'");
    }
  }
  return i;
}

// Queries.

bool Input::KeyHeld(const std::string& key) const {
  int i = key.empty() ? -1 : KeyIndex(key);
  return i >= 0 && held_[size_t(i)];
}
bool Input::KeyDownNow(const std::string& key) const {
  int i = key.empty() ? -1 : KeyIndex(key);
  return i >= 0 && down_[size_t(i)];
}
bool Input::KeyUpNow(const std::string& key) const {
  int i = key.empty() ? -1 : KeyIndex(key);
  return i >= 0 && up_[size_t(i)];
}

// Mouse and wheel values are the movement summed over this frame and are not multiplied by the
// frame time.
float Input::RawValue(const AxisSetting& s) const {
  float v = 0.0f;
  switch (s.kind) {
    case AxisSetting::Kind::Keys:
      v = KeysValue(s);
      break;
    case AxisSetting::Kind::MouseX:
      v = mouseDelta_.x * s.sensitivity;
      break;
    case AxisSetting::Kind::MouseY:
      v = mouseDelta_.y * s.sensitivity;
      break;
    case AxisSetting::Kind::MouseWheel:
      v = scrollDelta_.y * s.sensitivity;
      break;
  }
  return s.invert ? -v : v;
}

// Two keys on the same side still count as 1, and opposite sides cancel: "left" with "d" held
// gives 0.
float Input::KeysValue(const AxisSetting& s) const {
  float v = 0.0f;
  if (KeyHeld(s.positive) || KeyHeld(s.altPositive)) v += 1.0f;
  if (KeyHeld(s.negative) || KeyHeld(s.altNegative)) v -= 1.0f;
  return v;
}

// Among settings sharing a name the value of largest magnitude wins, sign kept: 0.4 and -1 give
// -1. On a tie the earlier setting stays.
float Input::GetAxisRaw(std::string_view name) const {
  float best = 0.0f;
  for (size_t i : Lookup(name)) {
    float v = RawValue(settings_[i]);
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

float Input::GetAxis(std::string_view name) const {
  float best = 0.0f;
  for (size_t i : Lookup(name)) {
    const AxisSetting& s = settings_[i];
    float v;
    // Key axes read the value eased by UpdateAxes, which is stored before dead zone and inversion,
    // so both are applied here. RawValue already inverts the other kinds.
    if (s.kind == AxisSetting::Kind::Keys) {
      v = axes_[i].value;
      if (std::fabs(v) < s.dead) v = 0.0f;
      if (s.invert) v = -v;
    } else {
      v = RawValue(s);
    }
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

// Just the positive bindings count as a button: with the default settings "Horizontal" answers
// true for "right" or "d", but not for "left" or "a".
bool Input::GetButton(std::string_view name) const {
  for (size_t i : Lookup(name))
    if (KeyHeld(settings_[i].positive) || KeyHeld(settings_[i].altPositive)) return true;
  return false;
}

bool Input::GetButtonDown(std::string_view name) const {
  for (size_t i : Lookup(name))
    if (KeyDownNow(settings_[i].positive) || KeyDownNow(settings_[i].altPositive)) return true;
  return false;
}

bool Input::GetButtonUp(std::string_view name) const {
  for (size_t i : Lookup(name))
    if (KeyUpNow(settings_[i].positive) || KeyUpNow(settings_[i].altPositive)) return true;
  return false;
}

bool Input::GetKey(std::string_view key) const {
  int i = KeyOrWarn(key);
  return i >= 0 && held_[size_t(i)];
}
bool Input::GetKeyDown(std::string_view key) const {
  int i = KeyOrWarn(key);
  return i >= 0 && down_[size_t(i)];
}
bool Input::GetKeyUp(std::string_view key) const {
  int i = KeyOrWarn(key);
  return i >= 0 && up_[size_t(i)];
}
// Includes the mouse buttons, because SetMouseButton mirrors them into the key bits.
bool Input::anyKey() const { return held_.any(); }
bool Input::anyKeyDown() const { return down_.any(); }

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && mouseHeld_[size_t(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && mouseDown_[size_t(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < 3 && mouseUp_[size_t(button)];
}

glm::vec2 Input::mousePosition() const {
  // A locked cursor reports the screen centre, rounded down to whole pixels (641 wide gives 320),
  // while mousePos_ goes on following events underneath.
  if (lock_ == CursorLockMode::Locked) return {float(screen_.width() / 2), float(screen_.height() / 2)};
  return mousePos_;
}

void Input::SetCursorLockState(CursorLockMode mode) {
  lock_ = mode;
  if (source_) source_->ApplyCursor(lock_, cursorVisible_);
}

void Input::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (source_) source_->ApplyCursor(lock_, cursorVisible_);
}

// The lock and visibility are remembered even with no source, and replayed here so that a newly
// attached one starts in the current state. Null detaches. Poll calls through this pointer each
// frame, so it must stay valid while set.
void Input::SetSource(InputSource* source) {
  source_ = source;
  if (source_) source_->ApplyCursor(lock_, cursorVisible_);
}

// Feeding.

void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

namespace {
using K = InputEvent::Kind;
}  // namespace

void Input::PressKey(std::string_view key) {
  if (int i = KeyOrWarn(key); i >= 0) Push({.kind = K::KeyDown, .code = i});
}

void Input::ReleaseKey(std::string_view key) {
  if (int i = KeyOrWarn(key); i >= 0) Push({.kind = K::KeyUp, .code = i});
}

// Presses one key: the positive binding of the first setting under this name that has one. "Fire1"
// by default queues "left ctrl", not "mouse 0". ReleaseButton picks by the same rule, so the two
// pair up as long as the settings stay the same.
void Input::PressButton(std::string_view name) {
  for (size_t i : Lookup(name))
    if (!settings_[i].positive.empty()) return PressKey(settings_[i].positive);
}

void Input::ReleaseButton(std::string_view name) {
  for (size_t i : Lookup(name))
    if (!settings_[i].positive.empty()) return ReleaseKey(settings_[i].positive);
}

void Input::PressMouse(int button) { Push({.kind = K::MouseDown, .code = button}); }
void Input::ReleaseMouse(int button) { Push({.kind = K::MouseUp, .code = button}); }

// feedMouse_ is where the pointer will be once the queue is applied, while mousePos_ lags until
// Poll. Moving from 0 to 10 and then to 15 before a poll queues deltas of 10 and 5, which sum to
// 15; measuring both from mousePos_ would give 25.
void Input::MoveMouse(glm::vec2 position) {
  glm::vec2 delta = position - feedMouse_;
  feedMouse_ = position;
  Push({.kind = K::MouseMove, .position = position, .delta = delta});
}

void Input::MoveMouseBy(glm::vec2 delta) {
  feedMouse_ += delta;
  Push({.kind = K::MouseMove, .position = feedMouse_, .delta = delta});
}

void Input::Scroll(glm::vec2 delta) { Push({.kind = K::Wheel, .delta = delta}); }
void Input::TouchDown(int fingerId, glm::vec2 position) {
  Push({.kind = K::TouchDown, .code = fingerId, .position = position});
}
void Input::TouchMove(int fingerId, glm::vec2 position) {
  Push({.kind = K::TouchMove, .code = fingerId, .position = position});
}
void Input::TouchUp(int fingerId) { Push({.kind = K::TouchUp, .code = fingerId}); }
void Input::TouchCancel(int fingerId) { Push({.kind = K::TouchCancel, .code = fingerId}); }
void Input::TypeText(std::string_view utf8) { Push({.kind = K::Text, .text = std::string(utf8)}); }
void Input::SetAcceleration(glm::vec3 g) { Push({.kind = K::Acceleration, .vector = g}); }

// The size travels in the event's position field and takes effect at the next Poll.
void Input::SetScreenSize(int width, int height) {
  Push({.kind = K::Resize, .position = {float(width), float(height)}});
}

// The frame.

void Input::Poll() {
  // Runs at most once per frame number; a second run would wipe the down and up edges before they
  // were read.
  if (polledFrame_ == world_.time.frameCount) return;
  polledFrame_ = world_.time.frameCount;

  down_.reset();
  up_.reset();
  mouseDown_ = {};
  mouseUp_ = {};
  mouseDelta_ = glm::vec2(0.0f);
  scrollDelta_ = glm::vec2(0.0f);
  inputString_.clear();
  // Finished touches stay listed for the frame in which they ended, so queries can see that phase,
  // and are dropped at the start of the next poll.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }

  // Pumped before the queue is taken, so what the source pushes now counts in this frame.
  if (source_) source_->Pump(*this);
  std::vector<InputEvent> events;
  // Swapping leaves an empty queue behind, so a push made while events are applied waits for the
  // next poll and does not disturb this loop.
  events.swap(queue_);
  for (const InputEvent& e : events) Apply(e);
  // Comes after the events so that a key pressed this frame already moves its axis.
  UpdateAxes(world_.time.unscaledDeltaTime);
  Mouse::Get().SetPosition(mousePosition());
}

// Edges are set on real changes alone, so a second press of a held key does nothing. A press and
// release within one poll set both the down and up bits and leave the key not held.
void Input::SetKey(int index, bool down) {
  if (index < 0 || index >= kMaxKeys) return;
  size_t i = size_t(index);
  if (down && !held_[i]) {
    held_[i] = true;
    down_[i] = true;
  } else if (!down && held_[i]) {
    held_[i] = false;
    up_[i] = true;
  }
}

void Input::SetMouseButton(int button, bool down, bool fromTouch) {
  if (button < 0 || button >= 3) return;
  size_t b = size_t(button);
  if (down && !mouseHeld_[b]) {
    mouseHeld_[b] = true;
    mouseDown_[b] = true;
  } else if (!down && mouseHeld_[b]) {
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
  } else {
    // Nothing changed, so the key mirror, the Mouse view and the simulated touch are left alone.
    return;
  }
  SetKey(MouseKey(button), down);
  if (button == 0) Mouse::Get().SetPrimary(down);
  // The mouse plays finger 0. Without the fromTouch test, a press made by a finger would come back
  // as a second, simulated touch.
  if (button == 0 && mouseAsTouch && !fromTouch) {
    if (down)
      BeginTouch(0, mousePos_, true);
    else
      EndTouch(0, false, true);
  }
}

// Skips finished touches, so an id reused within the same frame starts a new entry beside the
// ended one. The pointer goes stale once touches_ grows.
Touch* Input::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void Input::BeginTouch(int id, glm::vec2 p, bool fromMouse) {
  touchSupported_ = true;
  // A second down for a finger already touching is treated as a move, which keeps one live touch
  // per id.
  if (FindTouch(id)) {
    MoveTouch(id, p, fromMouse);
    return;
  }
  touches_.push_back(Touch{id, p, glm::vec2(0.0f), TouchPhase::Began});
  // The first real finger takes over the mouse, and later ones leave it alone while it is down.
  // feedMouse_ is moved too, so the next MoveMouse measures its delta from the finger's position.
  if (!fromMouse && touchesAsMouse && primaryFinger_ < 0) {
    primaryFinger_ = id;
    mouseDelta_ += p - mousePos_;
    mousePos_ = p;
    feedMouse_ = p;
    SetMouseButton(0, true, true);
  }
}

void Input::MoveTouch(int id, glm::vec2 p, bool fromMouse) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->deltaPosition += p - t->position;
  t->position = p;
  // A touch that begins and moves in the same frame keeps Began, so its start is not missed; the
  // movement still adds up in deltaPosition.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (!fromMouse && id == primaryFinger_) {
    mouseDelta_ += p - mousePos_;
    mousePos_ = p;
    feedMouse_ = p;
  }
}

void Input::EndTouch(int id, bool cancel, bool fromMouse) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  if (!fromMouse && id == primaryFinger_) {
    // Freed so that the next new touch can drive the mouse; a finger already down is not promoted.
    primaryFinger_ = -1;
    SetMouseButton(0, false, true);
  }
}

void Input::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown: {
      const std::string& name = KeyName(e.code);
      // Backspace and return go into the typed text here because the Text case drops control
      // characters. This precedes the repeat test, so holding backspace keeps deleting while the
      // key's down edge is set just once.
      if (name == "backspace") inputString_ += '\b';
      if (name == "return" || name == "enter") inputString_ += '\n';
      if (!e.repeat) SetKey(e.code, true);
      break;
    }
    case K::KeyUp:
      SetKey(e.code, false);
      break;
    case K::MouseDown:
      SetMouseButton(e.code, true, false);
      break;
    case K::MouseUp:
      SetMouseButton(e.code, false, false);
      break;
    case K::MouseMove:
      mousePos_ = e.position;
      mouseDelta_ += e.delta;
      // Dragging with the primary button held carries the simulated finger along.
      if (mouseAsTouch && mouseHeld_[0]) MoveTouch(0, mousePos_, true);
      break;
    // Movement without a position: the axes see it, but the pointer stays where it was.
    case K::MouseDelta:
      mouseDelta_ += e.delta;
      break;
    case K::Wheel:
      scrollDelta_ += e.delta;
      break;
    case K::TouchDown:
      BeginTouch(e.code, e.position, false);
      break;
    case K::TouchMove:
      MoveTouch(e.code, e.position, false);
      break;
    case K::TouchUp:
      EndTouch(e.code, false, false);
      break;
    case K::TouchCancel:
      EndTouch(e.code, true, false);
      break;
    case K::Text:
      // Control characters come as keys, not as typed text.
      for (char32_t c : DecodeUtf8(e.text))
        if (c >= 0x20 && c != 0x7F) AppendUtf8(inputString_, c);
      break;
    case K::Acceleration:
      acceleration_ = e.vector;
      break;
    case K::Resize:
      screen_.SetSize(int(e.position.x), int(e.position.y));
      break;
    case K::Focus:
      focus_ = e.flag;
      break;
  }
}

void Input::UpdateAxes(float dt) {
  for (size_t i = 0; i < settings_.size(); ++i) {
    const AxisSetting& s = settings_[i];
    if (s.kind != AxisSetting::Kind::Keys) continue;
    float& v = axes_[i].value;
    float target = KeysValue(s);
    if (target != 0.0f) {
      // Snap drops a value of the opposite sign to zero before easing: at -0.5 with "right" newly
      // held, a step of 0.06 gives 0.06 instead of -0.44.
      if (s.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
      v = MoveToward(v, target, s.sensitivity * dt);
    } else {
      // With no key held, or opposite keys cancelling, the value falls back to zero at the gravity
      // rate instead of the sensitivity rate.
      v = MoveToward(v, 0.0f, s.gravity * dt);
    }
  }
}

}  // namespace engine
