// The volume in front of a supply door: a collider with one of the listed tags opens it by entering
// and closes it by leaving.
#pragma once

#include <string>
#include <vector>

#include "extras/props/SupplyDoor.h"

class SupplyDoorTrigger : public engine::Behaviour {
  ENGINE_TYPE(SupplyDoorTrigger, engine::Behaviour)
 public:
  engine::Ref<SupplyDoor> door;
  std::vector<std::string> targetTags;

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void Reflect(engine::Archive& a) override;

 private:
  bool Counts(const engine::Collider* other) const;
};
