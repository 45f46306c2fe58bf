/*
 * Collects primary-button and pointer changes as they arrive and publishes them once per frame:
 * setters write the pending fields, Latch copies them to the ones the getters read, and Get
 * registers that poll with the world.
 */
#include "engine/input/mouse.h"

#include <memory>

namespace engine {

class Mouse::Poll final : public System {
 public:
  explicit Poll(Mouse& mouse) : mouse_(mouse) {}
  void PollInput() override { mouse_.Latch(); }

 private:
  Mouse& mouse_;
};

namespace {
struct MouseSlot {
  Mouse mouse;
  std::unique_ptr<System> poll;
};
}  // namespace

Mouse& Mouse::Get() {
  World& world = World::current();
  auto& slot = world.Static<MouseSlot>();
  if (!slot.poll) {
    slot.poll = std::make_unique<Poll>(slot.mouse);
    world.AddSystem(slot.poll.get());
  }
  return slot.mouse;
}

void Mouse::SetPrimary(bool down) {
  // Repeated reports of the same state are dropped, so an edge marks a real change.
  if (down == nextHeld_) return;
  nextHeld_ = down;
  // A press and a release between two polls give both edges in the same frame.
  (down ? pressedSincePoll_ : releasedSincePoll_) = true;
}

void Mouse::SetPosition(glm::vec2 pixels) { nextPosition_ = pixels; }

void Mouse::Latch() {
  held_ = nextHeld_;
  pressed_ = pressedSincePoll_;
  released_ = releasedSincePoll_;
  position_ = nextPosition_;
  pressedSincePoll_ = releasedSincePoll_ = false;
}

}  // namespace engine
