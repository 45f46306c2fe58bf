// A place on which the player can set down one of the objects it accepts; it holds what lies in it
// at its origin.
#pragma once

#include <vector>

#include "world/interactive/InteractiveObject.h"

class InteractivePlace : public InteractiveObject {
  ENGINE_TYPE(InteractivePlace, InteractiveObject)
 public:
  std::vector<engine::Ref<InteractiveObject>> placeObjects;  // what may be put here
  bool SetToChild = false;                                   // a put object becomes a child of the place
  bool enableCollider = false;                               // the put object's collider stays on

  // Whether the player carries one of `placeObjects`.
  bool ObjectCanPutPlace() const;
  // The place's own step at the end of a put.
  void PutObject(engine::Object& obj);

  void OnMouseInteractiveEnter() override;
  void OnMouseInteractiveClick() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};
