// An object the player can pick up by clicking it within reach, with how it is held and released.
#pragma once

#include "world/interactive/InteractiveObject.h"

struct PickPutObjectConfig {
  bool isKinematic = false;        // the body stays kinematic after a put or a throw
  bool enableCollider = true;      // the collider is on while carried and after release
  glm::vec3 pickLocalEuler{0.0f};  // degrees, given when picked
  glm::vec3 pickedScale{0.0f};     // while carried; zero keeps the scale
  float dropForce = 10.0f;         // 0 or less: the controller's strength

  bool IsKinematic() const { return isKinematic; }
  bool EnableCollider() const { return enableCollider; }
  glm::vec3 PickedLocalEuler() const { return pickLocalEuler; }
  glm::vec3 PickedScale() const { return pickedScale; }
  float DropForce() const { return dropForce; }

  void Reflect(engine::Archive& a) {
    a("isKinematic", isKinematic);
    a("enableCollider", enableCollider);
    a("pickLocalEuler", pickLocalEuler);
    a("pickedScale", pickedScale);
    a("dropForce", dropForce);
  }
};

struct PickableEvent {
  engine::BoundEvent OnObjectPicked, OnObjectPutted, OnObjectDropped;

  void Reflect(engine::Archive& a) {
    a("OnObjectPicked", OnObjectPicked);
    a("OnObjectPutted", OnObjectPutted);
    a("OnObjectDropped", OnObjectDropped);
  }
};

class PickablesObject : public InteractiveObject {
  ENGINE_TYPE(PickablesObject, InteractiveObject)
 public:
  PickableEvent pickableEvent;
  PickPutObjectConfig pickPutObjectConfig;
  glm::vec3 originScale{1.0f};  // the local scale it had when created

  PickableEvent& GetPickableEvent() { return pickableEvent; }
  const PickPutObjectConfig& GetPickPutObjectConfig() const { return pickPutObjectConfig; }

  void OnMouseInteractiveEnter() override;
  void OnMouseInteractiveClick() override;
  void Reflect(engine::Archive& a) override;

 protected:
  void OnAwake() override { originScale = transform().localScale; }
};
