/*
 * Turns the mouse into calls on the handlers of the object picked under it each frame. Enabling a
 * handler creates its world's router, which adds a step to the world; that step polls input and
 * then runs Process. Process compares the pick with the remembered hover for exit and enter, then
 * works through button 0, remembering the pressed object until release.
 */
#include "engine/physics/pointer.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/render/scene_components.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

struct Slot {
  std::unique_ptr<ColliderPointer> pointer;
};

// Calls fn on each live handler of the object; a handler removed by an earlier one is skipped.
template <class F>
void Each(World& world, Object* o, const char* what, F&& fn) {
  if (!o || !o->alive()) return;
  // Copied before the calls, as a handler may add or remove components while the list is being
  // walked.
  std::vector<Ref<ColliderPointerHandler>> handlers;
  for (auto* h : o->GetComponents<ColliderPointerHandler>()) handlers.emplace_back(h);
  for (auto& ref : handlers)
    if (ColliderPointerHandler* h = ref.get(); h && h->isActiveAndEnabled())
      world.Guard(what, h, [&] { fn(*h); });
}

}  // namespace

class ColliderPointer::FrameStep final : public System {
 public:
  explicit FrameStep(ColliderPointer& p) : p_(p) {}
  void PollInput() override {
    Input::Get().Poll();
    p_.Process();
  }

 private:
  ColliderPointer& p_;
};

void ColliderPointerHandler::OnEnable() { ColliderPointer::For(world()); }

ColliderPointer::ColliderPointer(World& world) : world_(world), step_(std::make_unique<FrameStep>(*this)) {
  // The interface routes first, so that it can take the pointer.
  EventSystem::For(world_);
  world_.AddSystem(step_.get());
}

ColliderPointer::~ColliderPointer() { world_.RemoveSystem(step_.get()); }

ColliderPointer& ColliderPointer::For(World& world) {
  auto& slot = world.Static<Slot>();
  if (!slot.pointer) slot.pointer = std::make_unique<ColliderPointer>(world);
  return *slot.pointer;
}

Object* ColliderPointer::Pick() const {
  const Input& in = Input::Get();
  if (!in.mousePresent) return nullptr;
  // A locked cursor sits at the centre, which the interface does not claim.
  if (in.cursorLockState() != CursorLockMode::Locked && EventSystem::For(world_).IsPointerOverUi(-1))
    return nullptr;
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Ray ray = cam->ScreenPointToRay(in.mousePosition());
  // The far clip distance is the ray's length, so colliders beyond the camera's range stay silent.
  auto hit = Physics::Raycast(ray.origin, ray.direction, cam->farClipPlane, layerMask, hitTriggers);
  return hit ? hit->object() : nullptr;
}

void ColliderPointer::Process() {
  const Input& in = Input::Get();
  Object* over = Pick();
  Object* was = hovered_.get();
  if (over != was) {
    // Exit goes out while hovered_ still names the old object, enter once it names the new one.
    Each(world_, was, "OnMouseExit", [](ColliderPointerHandler& h) { h.OnMouseExit(); });
    hovered_ = Ref<Object>(over);
    Each(world_, over, "OnMouseEnter", [](ColliderPointerHandler& h) { h.OnMouseEnter(); });
  }
  Each(world_, hovered_.get(), "OnMouseOver", [](ColliderPointerHandler& h) { h.OnMouseOver(); });
  if (in.GetMouseButtonDown(0)) {
    // A press over nothing stores null, so the drag and release that follow reach no one.
    pressed_ = hovered_;
    Each(world_, pressed_.get(), "OnMouseDown", [](ColliderPointerHandler& h) { h.OnMouseDown(); });
  }
  if (Object* p = pressed_.get()) {
    // The frame of the press brings OnMouseDown and no drag; dragging starts with the next.
    if (in.GetMouseButton(0) && !in.GetMouseButtonDown(0))
      Each(world_, p, "OnMouseDrag", [](ColliderPointerHandler& h) { h.OnMouseDrag(); });
    if (in.GetMouseButtonUp(0)) {
      Each(world_, p, "OnMouseUp", [](ColliderPointerHandler& h) { h.OnMouseUp(); });
      // Pressed on A and released over B, A hears OnMouseUp but no click.
      if (p == hovered_.get())
        Each(world_, p, "OnMouseUpAsButton", [](ColliderPointerHandler& h) { h.OnMouseUpAsButton(); });
      pressed_ = nullptr;
    }
  }
}

}  // namespace engine
