/*
 * Filters trigger contacts by tag and passes the matching ones to the door, doing nothing when the
 * door reference is empty.
 */
#include "extras/props/SupplyDoorTrigger.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/physics/physics.h"

// The tag must equal a list entry exactly; an empty targetTags matches nothing, so the door never
// reacts.
bool SupplyDoorTrigger::Counts(const engine::Collider* other) const {
  if (!other) return false;
  const std::string& tag = other->object().tag;
  return std::find(targetTags.begin(), targetTags.end(), tag) != targetTags.end();
}

void SupplyDoorTrigger::OnTriggerEnter(engine::Collider* other) {
  if (Counts(other))
    if (SupplyDoor* d = door.get()) d->OpenDoor();
}

void SupplyDoorTrigger::OnTriggerExit(engine::Collider* other) {
  if (Counts(other))
    if (SupplyDoor* d = door.get()) d->CloseDoor();
}

void SupplyDoorTrigger::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("door", door);
  a("targetTags", targetTags);
}
