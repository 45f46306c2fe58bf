/*
 * Lets listed objects be offered to a place, and holds whatever lies beneath it at its origin.
 * Hover responds only while a listed object is carried, click only once something active is below
 * the place; PutObject does the placing and FixedUpdate keeps it there.
 */
#include "world/interactive/InteractivePlace.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "world/interactive/PickablesController.h"

namespace {
// Every active descendant at any depth, the place itself left out.
void EachActiveDescendant(engine::Object& o, const std::function<void(engine::Object&)>& fn) {
  for (auto& child : o.children())
    if (child->alive() && child->activeInHierarchy()) {
      fn(*child);
      EachActiveDescendant(*child, fn);
    }
}
}  // namespace

bool InteractivePlace::ObjectCanPutPlace() const {
  InteractiveObject* carried = PickablesController::CurrentPickedObject();
  if (!carried) return false;
  // An empty list accepts nothing.
  for (auto& ref : placeObjects)
    if (ref.get() == carried) return true;
  return false;
}

void InteractivePlace::OnMouseInteractiveEnter() {
  if (ObjectCanPutPlace()) InteractiveObject::OnMouseInteractiveEnter();
}

void InteractivePlace::OnMouseInteractiveClick() {
  bool holds = false;
  EachActiveDescendant(object(), [&](engine::Object&) { holds = true; });
  if (holds) InteractiveObject::OnMouseInteractiveClick();
}

void InteractivePlace::PutObject(engine::Object& obj) {
  obj.transform().localScale = transform().localScale;
  if (auto* body = obj.GetComponent<engine::Rigidbody>()) {
    // As a child the body is kinematic and follows the place; otherwise it stays under simulation,
    // without gravity, and keeps its position.
    body->isKinematic = SetToChild;
    body->useGravity = false;
    body->WakeUp();
  }
  if (SetToChild) {
    obj.transform().SetParent(&transform());
    obj.transform().localPosition = glm::vec3(0.0f);
  }
  if (auto* collider = obj.GetComponent<engine::Collider>()) collider->SetEnabled(enableCollider);
}

void InteractivePlace::FixedUpdate() {
  // Reaches every depth, so active parts inside a placed object are also pulled to their parent's
  // origin and lose their own rotation.
  EachActiveDescendant(object(), [](engine::Object& o) {
    o.transform().localPosition = glm::vec3(0.0f);
    o.transform().localRotation = glm::quat(1, 0, 0, 0);
  });
}

void InteractivePlace::Reflect(engine::Archive& a) {
  InteractiveObject::Reflect(a);
  a("placeObjects", placeObjects);
  a("SetToChild", SetToChild);
  a("enableCollider", enableCollider);
}
