/*
 * Turns SDL's event queue into the input model's own events, with key indices, pixel coordinates
 * and finger numbers that do not depend on SDL. Pump hands the waiting events to Translate one at
 * a time; Translate drops what the model has no use for and pushes the rest, which the model's
 * poll later turns into state. Mouse positions go through ToPixels, which needs the model's screen
 * size, so the constructor reads the window before events arrive. ApplyCursor works the other way,
 * from the model's cursor settings to the window.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

int Key(const char* name) { return Input::KeyIndex(name); }

// SDL counts left, middle, right from 1, while the model has right as 1 and middle as 2, so
// subtracting one would swap those two. Other buttons give -1 and Translate drops them.
int MouseButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

int SdlInput::KeyFromSdl(int32_t keycode) {
  // SDL gives letters and digits their character codes, so the offset from the first yields the
  // one-character name: SDLK_c is 2 past SDLK_a and looks up "c".
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return Input::KeyIndex(std::string(1, char('a' + (keycode - SDLK_a))));
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return Input::KeyIndex(std::string(1, char('0' + (keycode - SDLK_0))));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
    return Input::KeyIndex("f" + std::to_string(keycode - SDLK_F1 + 1));
  // Keypad 1 to 9 have consecutive codes, but 0 comes after 9 and so needs its own case below.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
    return Input::KeyIndex("[" + std::to_string(keycode - SDLK_KP_1 + 1) + "]");
  switch (keycode) {
    case SDLK_KP_0:
      return Key("[0]");
    case SDLK_SPACE:
      return Key("space");
    case SDLK_RETURN:
      return Key("return");
    case SDLK_KP_ENTER:
      return Key("enter");
    case SDLK_ESCAPE:
      return Key("escape");
    case SDLK_BACKSPACE:
      return Key("backspace");
    case SDLK_TAB:
      return Key("tab");
    case SDLK_DELETE:
      return Key("delete");
    case SDLK_INSERT:
      return Key("insert");
    case SDLK_HOME:
      return Key("home");
    case SDLK_END:
      return Key("end");
    case SDLK_PAGEUP:
      return Key("page up");
    case SDLK_PAGEDOWN:
      return Key("page down");
    case SDLK_UP:
      return Key("up");
    case SDLK_DOWN:
      return Key("down");
    case SDLK_LEFT:
      return Key("left");
    case SDLK_RIGHT:
      return Key("right");
    case SDLK_LSHIFT:
      return Key("left shift");
    case SDLK_RSHIFT:
      return Key("right shift");
    case SDLK_LCTRL:
      return Key("left ctrl");
    case SDLK_RCTRL:
      return Key("right ctrl");
    case SDLK_LALT:
      return Key("left alt");
    case SDLK_RALT:
      return Key("right alt");
    case SDLK_LGUI:
      return Key("left cmd");
    case SDLK_RGUI:
      return Key("right cmd");
    case SDLK_CAPSLOCK:
      return Key("caps lock");
    case SDLK_MINUS:
      return Key("-");
    case SDLK_EQUALS:
      return Key("=");
    case SDLK_LEFTBRACKET:
      return Key("[");
    case SDLK_RIGHTBRACKET:
      return Key("]");
    case SDLK_BACKSLASH:
      return Key("\\");
    case SDLK_SEMICOLON:
      return Key(";");
    case SDLK_QUOTE:
      return Key("'");
    case SDLK_COMMA:
      return Key(",");
    case SDLK_PERIOD:
      return Key(".");
    case SDLK_SLASH:
      return Key("/");
    case SDLK_BACKQUOTE:
      return Key("`");
    case SDLK_KP_PLUS:
      return Key("[+]");
    case SDLK_KP_MINUS:
      return Key("[-]");
    case SDLK_KP_MULTIPLY:
      return Key("[*]");
    case SDLK_KP_DIVIDE:
      return Key("[/]");
    case SDLK_KP_PERIOD:
      return Key("[.]");
    default:
      return -1;
  }
}

SdlInput::SdlInput(World& world, Input& input, SDL_Window* window) : world_(world), window_(window) {
  // Touches are fed as touches; the model makes the primary button from them itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL counts subsystem starts, so success is remembered for events and sensors separately and
  // the destructor undoes only the starts that succeeded.
  eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  // Without sensors the rest of the input still works: accelerometer_ stays null and Translate
  // ignores sensor events.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    sensorStarted_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) break;
      }
  }
  if (window_) {
    ReadWindowSize(input);
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0) input.screen().SetDpi(ddpi);
  }
}

SdlInput::~SdlInput() {
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (sensorStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInput::ReadWindowSize(Input& input) {
  int w = 0, h = 0;
  // On a high-density display the drawable has more pixels than the window has units, and the
  // model counts pixels. The window size is the fallback; if that is empty too, the screen keeps
  // the size it had.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) input.screen().SetSize(w, h);
}

glm::vec2 SdlInput::Scale() const {
  if (!window_) return {1.0f, 1.0f};
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A factor of 1 avoids dividing by zero and passes coordinates through unchanged. An 800 by 600
  // window with a 1600 by 1200 drawable gives 2 on both axes.
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return {1.0f, 1.0f};
  return {float(dw) / float(ww), float(dh) / float(wh)};
}

// SDL counts y down from the top of the window; the model counts pixels up from the bottom.
glm::vec2 SdlInput::ToPixels(float x, float y, const Input& input) const {
  glm::vec2 s = Scale();
  // With scale 2 and a screen 1200 high, the point (50, 100) becomes (100, 1000).
  return {x * s.x, float(input.screen().height()) - y * s.y};
}

int SdlInput::FingerSlot(int64_t sdlFinger, bool add) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  // Only a finger going down may claim a slot; motion or a lift from an unknown finger gives -1
  // and is dropped.
  if (!add) return -1;
  int slot = 0;
  // Tries 0, 1, 2 and so on until no finger holds the number. With 0 and 1 down, lifting 0 lets
  // the next finger take 0 while the other keeps 1.
  for (;;) {
    bool taken = false;
    for (auto& [id, s] : fingers_)
      if (s == slot) taken = true;
    if (!taken) break;
    ++slot;
  }
  fingers_[sdlFinger] = slot;
  return slot;
}

void SdlInput::Pump(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, input);
}

void SdlInput::Translate(const SDL_Event& e, Input& input) {
  InputEvent out;
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      world_.RequestQuit();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        glm::ivec2 size{e.window.data1, e.window.data2};
        if (window_) {
          int w = 0, h = 0;
          SDL_GL_GetDrawableSize(window_, &w, &h);
          if (w > 0 && h > 0) size = {w, h};
        }
        out.kind = K::Resize;
        out.position = glm::vec2(size);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.kind = K::Focus;
        out.flag = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      } else {
        return;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int key = KeyFromSdl(e.key.keysym.sym);
      if (key < 0) return;
      out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      out.code = key;
      out.repeat = e.key.repeat != 0;
      break;
    }
    case SDL_TEXTINPUT:
      out.kind = K::Text;
      out.text = e.text.text;
      break;
    case SDL_MOUSEMOTION: {
      // Mouse events that SDL makes from touches are dropped, since the finger itself arrives as a
      // touch and would otherwise count twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      glm::vec2 s = Scale();
      out.kind = K::MouseMove;
      out.position = ToPixels(float(e.motion.x), float(e.motion.y), input);
      // SDL's y motion grows downwards, so its sign is turned: a yrel of -3 at scale 2 becomes 6
      // upwards.
      out.delta = {float(e.motion.xrel) * s.x, -float(e.motion.yrel) * s.y};
      if (input.cursorLockState() == CursorLockMode::Locked) out.kind = K::MouseDelta;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButtonFromSdl(e.button.button);
      if (b < 0) return;
      // The press happens where the button was, even when no motion came before it.
      InputEvent move;
      move.kind = K::MouseMove;
      move.position = ToPixels(float(e.button.x), float(e.button.y), input);
      if (input.cursorLockState() != CursorLockMode::Locked && move.position != input.mousePosition())
        input.Push(move);
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
      out.code = b;
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.kind = K::Wheel;
      out.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      glm::vec2 size(float(input.screen().width()), float(input.screen().height()));
      // Finger coordinates run from 0 to 1 with y from the top, so they need the screen size and
      // not Scale: y 0.25 on a screen 1080 high gives 810.
      out.position = {e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
      out.code = id;
      out.kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
      // The slot is freed only after the event has its number, so the release names the right
      // finger and a later touch may reuse it.
      if (e.type == SDL_FINGERUP) fingers_.erase(int64_t(e.tfinger.fingerId));
      break;
    }
    case SDL_SENSORUPDATE: {
      if (!accelerometer_ || e.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) return;
      // The sensor measures the push that holds the device up; the model reads gravity itself, in g.
      out.kind = K::Acceleration;
      // Lying flat, the sensor gives about +9.8 on z, which becomes -1.
      out.vector = glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / -SDL_STANDARD_GRAVITY;
      break;
    }
    default:
      return;
  }
  input.Push(std::move(out));
}

void SdlInput::ApplyCursor(CursorLockMode lock, bool visible) {
  if (!window_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  // All three settings are written on each call, so going from Locked to Confined also ends
  // relative mode. A locked cursor stays hidden whatever `visible` says.
  SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(window_, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
