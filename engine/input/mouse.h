// The primary mouse button and the pointer, as the frame's input poll saw them.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/world.h"

namespace engine {

class Mouse {
 public:
  // The current world's (its input poll is hooked into the frame on first use).
  static Mouse& Get();

  // The source: the app's window events or a test, at any time. The next frame's input poll
  // turns what arrived into this frame's state and edges.
  void SetPrimary(bool down);
  void SetPosition(glm::vec2 pixels);  // from the bottom-left of the screen

  bool primaryHeld() const { return held_; }
  bool primaryPressed() const { return pressed_; }    // went down in this frame
  bool primaryReleased() const { return released_; }  // went up in this frame
  glm::vec2 position() const { return position_; }

 private:
  class Poll;
  void Latch();

  bool nextHeld_ = false;
  bool pressedSincePoll_ = false;
  bool releasedSincePoll_ = false;
  glm::vec2 nextPosition_{0.0f};

  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  glm::vec2 position_{0.0f};
};

}  // namespace engine
