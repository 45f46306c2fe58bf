// The scene's keeper of the statistics in play: every change goes through it so its notices are raised.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "state/characteristic/CharacteristicCollection.h"

class CharacteristicManager : public engine::Component {
  ENGINE_TYPE(CharacteristicManager, engine::Component)
 public:
  using CharacteristicEvent = engine::Multicast<CharacteristicUnit*>;

  engine::Ref<CharacteristicCollection> currentCollection;
  bool resetOnAwake = false;
  CharacteristicEvent onValueUpdate;
  CharacteristicEvent onValueLess;
  CharacteristicEvent onValueAdd;

  // Never nothing: the cached manager, else the scene's, else a new object "CharacteristicManager" with one.
  static CharacteristicManager* Instance();
  // The manager's current collection (nothing when none is set).
  static CharacteristicCollection* Collection();

  // Change a unit the current collection holds, then raise the matching notice (also when the bounds kept
  // the value where it was). A unit it does not hold, or a refused value, changes nothing and raises nothing.
  void AddData(CharacteristicUnit* unit, const engine::Value& value);
  void LessData(CharacteristicUnit* unit, const engine::Value& value);
  void SetData(CharacteristicUnit* unit, const engine::Value& value);
  // Appends the unit to the collection (duplicates allowed) and raises onValueUpdate.
  void InitData(CharacteristicUnit* unit);
  // Every value back to its default; no notice.
  void ResetAllData();
  void ClearData();

  void Awake() override;
  void Reflect(engine::Archive& a) override;
};
