/*
 * Stores one callback per world and asks it afresh on every query.
 */
#include "world/kit/CarriedObject.h"

#include "engine/scene/world.h"

namespace {
struct Slot {
  CarriedObject::Answer answer;
};
}  // namespace

void CarriedObject::SetAnswer(Answer answer) {
  engine::World::current().Static<Slot>().answer = std::move(answer);
}

bool CarriedObject::IsHoldObject() {
  const Answer& a = engine::World::current().Static<Slot>().answer;
  // Calling an empty std::function would throw.
  return a && a();
}
