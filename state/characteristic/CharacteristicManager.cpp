/*
 * Applies changes to the units of the current collection and tells listeners afterwards. AddData,
 * LessData and SetData share one path: check that the collection holds the unit, let the
 * collection make the change, and raise the notice only if it answers true. Listeners therefore
 * read the new value together with the last-value copies. Resetting and clearing skip the notices.
 */
#include "state/characteristic/CharacteristicManager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace {
struct Slot {
  engine::Ref<CharacteristicManager> instance;
};
}  // namespace

// The search comes before creation, so a manager placed in the scene, with its collection, wins
// over a new one. A manager created here has no collection at first, and until it gets one the
// data calls do nothing.
CharacteristicManager* CharacteristicManager::Instance() {
  engine::World& w = engine::World::current();
  Slot& slot = w.Static<Slot>();
  if (CharacteristicManager* live = slot.instance.get()) return live;
  CharacteristicManager* found = w.FindFirst<CharacteristicManager>();
  if (!found) found = w.CreateObject("CharacteristicManager")->AddComponent<CharacteristicManager>();
  slot.instance = found;
  return found;
}

// Goes through Instance, so merely asking for the collection can create a manager.
CharacteristicCollection* CharacteristicManager::Collection() { return Instance()->currentCollection.get(); }

void CharacteristicManager::AddData(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicCollection* c = currentCollection.get();
  if (!c || !c->HasUnit(unit)) return;
  if (c->Add(unit, value)) onValueAdd.Invoke(unit);
}

void CharacteristicManager::LessData(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicCollection* c = currentCollection.get();
  if (!c || !c->HasUnit(unit)) return;
  if (c->Less(unit, value)) onValueLess.Invoke(unit);
}

void CharacteristicManager::SetData(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicCollection* c = currentCollection.get();
  if (!c || !c->HasUnit(unit)) return;
  if (c->SetData(unit, value)) onValueUpdate.Invoke(unit);
}

void CharacteristicManager::InitData(CharacteristicUnit* unit) {
  CharacteristicCollection* c = currentCollection.get();
  // Unlike the change methods, which return silently, this logs what was missing, for example
  // "cannot add an unset unit without a collection".
  if (!c || !unit || !unit->alive()) {
    engine::LogWarning(std::string("CharacteristicManager: cannot add ") +
                       (unit ? "'" + unit->name + "'" : "an unset unit") +
                       (c ? "" : " without a collection"));
    return;
  }
  c->collection.emplace_back(unit);
  onValueUpdate.Invoke(unit);
}

void CharacteristicManager::ResetAllData() {
  if (CharacteristicCollection* c = currentCollection.get()) c->ResetAllValue();
}

void CharacteristicManager::ClearData() {
  if (CharacteristicCollection* c = currentCollection.get()) c->ClearData();
}

void CharacteristicManager::Awake() {
  if (resetOnAwake) ResetAllData();
}

void CharacteristicManager::Reflect(engine::Archive& a) {
  Component::Reflect(a);
  a("currentCollection", currentCollection);
  a("resetOnAwake", resetOnAwake);
}
