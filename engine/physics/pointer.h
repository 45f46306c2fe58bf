// Pointer events over colliders: what a ray from the main camera through the mouse (or the first
// finger, which drives the mouse) hits hears its enter, press, drag, release, click and exit.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace engine {

// Behaviours on the hit object (a rigid body's object for its child colliders) that want the pointer.
class ColliderPointerHandler : public Behaviour {
  ENGINE_TYPE(ColliderPointerHandler, Behaviour)
 public:
  void OnEnable() override;

  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}  // every frame the pointer stays over it
  virtual void OnMouseExit() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}        // every frame the press lasts, also once the pointer left it
  virtual void OnMouseUp() {}          // to the pressed object, wherever the release happens
  virtual void OnMouseUpAsButton() {}  // released over the object it was pressed on
};

// Made for a world when the first handler is enabled; it runs each frame after the interface has
// routed the pointer, so a pointer over an interface element reaches no collider.
class ColliderPointer {
 public:
  explicit ColliderPointer(World& world);
  ~ColliderPointer();
  ColliderPointer(const ColliderPointer&) = delete;
  ColliderPointer& operator=(const ColliderPointer&) = delete;

  static ColliderPointer& For(World& world);

  uint32_t layerMask = kDefaultRaycastLayers;
  bool hitTriggers = true;

  Object* hovered() const { return hovered_.get(); }
  Object* pressed() const { return pressed_.get(); }
  // One frame of routing; the frame step calls it after the input poll.
  void Process();

 private:
  class FrameStep;
  Object* Pick() const;

  World& world_;
  std::unique_ptr<FrameStep> step_;
  Ref<Object> hovered_, pressed_;
};

}  // namespace engine
