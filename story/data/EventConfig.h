// Designer-made lists of condition-gated actions, and the kinds that change a story variable or a saved key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/data/asset.h"
#include "engine/events/bound.h"
#include "framework/condition/ConditionConfig.h"

// An action and the chain that gates it (none: always).
struct ConditionEvent {
  engine::Ref<ConditionConfig> conditionConfig;
  engine::BoundEvent nodeEvent;

  void Reflect(engine::Archive& a) {
    a("conditionConfig", conditionConfig);
    a("nodeEvent", nodeEvent);
  }
};

// Asset menu "Narrative/EventConfig/EventConfig".
class EventConfig : public engine::Asset {
  ENGINE_TYPE(EventConfig, engine::Asset)
 public:
  std::vector<ConditionEvent> events;

  // Runs each action whose chain is absent or holds, in order.
  virtual void Trigger();
  void Reflect(engine::Archive& a) override;
};

enum class SetDataActionType { Cover = 0, Add = 1, Less = 2 };
ENGINE_ENUM_VALUES(SetDataActionType, Cover, Add, Less)

// Overwrites, adds to or takes from one story variable.
struct SetDataEvent {
  std::string keyName;
  SetDataActionType actionType = SetDataActionType::Cover;
  DataValueType valueType = DataValueType::Int;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;

  virtual ~SetDataEvent() = default;
  void ChangeData() { ChangeData(keyName); }
  // Nothing for a blank key or when the story player has no variable store.
  virtual void ChangeData(const std::string& key);

  void Reflect(engine::Archive& a);
};

// Asset menu "Narrative/EventConfig/SetDataConfig". Runs only its own list.
class SetDataEventConfig : public EventConfig {
  ENGINE_TYPE(SetDataEventConfig, EventConfig)
 public:
  std::vector<SetDataEvent> setDataEvents;

  void Trigger() override;
  void Reflect(engine::Archive& a) override;
};

// The same change on a saved key of the key-value store, persisted at once.
struct SaveDataEvent : SetDataEvent {
  using SetDataEvent::ChangeData;
  // Nothing for a blank key or when the framework's save component is missing.
  void ChangeData(const std::string& key) override;
};

// Asset menu "EventConfig/SaveDataConfig". Runs only its own list.
class SaveDataEventConfig : public EventConfig {
  ENGINE_TYPE(SaveDataEventConfig, EventConfig)
 public:
  std::vector<SaveDataEvent> saveDataEvents;

  void Trigger() override;
  void Reflect(engine::Archive& a) override;
};
