// The window's device feed: SDL keyboard, mouse, touch, sensor and window events into the input model.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>

#include "engine/input/input.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_Sensor;

namespace engine {

class SdlInput final : public InputSource {
 public:
  // `window` may be nothing (events pushed by tests): positions then use the screen's size.
  // Reads the window's pixel size and the display's dots per inch into `input`'s screen. Hand it to
  // Input::SetSource, and take it back (SetSource(nullptr)) before it goes.
  SdlInput(World& world, Input& input, SDL_Window* window);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Drains SDL's queue. A quit request asks the world to quit.
  void Pump(Input& input) override;
  void ApplyCursor(CursorLockMode lock, bool visible) override;

  // One event into the model (what Pump does for each).
  void Translate(const SDL_Event& e, Input& input);
  // Our key index for an SDL key code; -1 for keys the game has no name for.
  static int KeyFromSdl(int32_t keycode);

 private:
  glm::vec2 ToPixels(float x, float y, const Input& input) const;
  glm::vec2 Scale() const;
  int FingerSlot(int64_t sdlFinger, bool add);
  void ReadWindowSize(Input& input);

  World& world_;
  SDL_Window* window_;
  _SDL_Sensor* accelerometer_ = nullptr;
  bool sensorStarted_ = false;
  bool eventsStarted_ = false;
  std::map<int64_t, int> fingers_;  // SDL finger ids to small ids, lowest free first
};

}  // namespace engine
