/*
 * Runs the actions of event assets and carries out changes to story variables and saved keys. Both
 * kinds of change share one path: Change loads the stored value as the event's kind, an Apply
 * overload computes the new one, and the result goes back through the caller's store function.
 * SetDataEvent plugs in the variable store and SaveDataEvent the save component, so the arithmetic
 * is the same for both.
 */
#include "story/data/EventConfig.h"

#include <cstdint>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "framework/base/GameEntry.h"
#include "framework/save/SaveComponent.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeManager.h"

void EventConfig::Trigger() {
  for (const ConditionEvent& e : events) {
    // Each chain is evaluated just before its own action, so an earlier action in the list can
    // change whether a later one runs.
    ConditionConfig* condition = e.conditionConfig.get();
    if (!condition || condition->Result()) e.nodeEvent.Invoke();
  }
}

void EventConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("events", events);
}

namespace {

// The change table; nothing for an unknown action.
std::optional<int> Apply(SetDataActionType action, int stored, int value) {
  // Whole numbers wrap around as 32-bit values instead of overflowing.
  switch (action) {
    case SetDataActionType::Cover:
      return value;
    case SetDataActionType::Add:
      // Unsigned arithmetic is defined on overflow where signed is not: 2147483647 plus 1 gives
      // -2147483648.
      return int(uint32_t(stored) + uint32_t(value));
    case SetDataActionType::Less:
      return int(uint32_t(stored) - uint32_t(value));
  }
  return std::nullopt;
}

std::optional<float> Apply(SetDataActionType action, float stored, float value) {
  switch (action) {
    case SetDataActionType::Cover:
      return value;
    case SetDataActionType::Add:
      return stored + value;
    case SetDataActionType::Less:
      return stored - value;
  }
  return std::nullopt;
}

std::optional<bool> Apply(SetDataActionType action, bool stored, bool value) {
  switch (action) {
    case SetDataActionType::Cover:
      return value;
    case SetDataActionType::Add:
      // For flags, Add is a logical or and Less clears the flag when the operand is true; a false
      // operand leaves the stored flag as it is in both.
      return stored || value;
    case SetDataActionType::Less:
      return stored && !value;
  }
  return std::nullopt;
}

std::optional<std::string> Apply(SetDataActionType action, const std::string& stored,
                                 const std::string& value) {
  switch (action) {
    case SetDataActionType::Cover:
      return value;
    case SetDataActionType::Add:
      return stored + value;
    case SetDataActionType::Less: {
      // An empty search text matches at every position without moving `from`, so the loop below
      // would never end.
      if (value.empty()) return stored;
      std::string out;
      size_t from = 0;
      // Cuts out each occurrence in one pass from the left: "banana" less "an" gives "ba". Text
      // joined by a cut is not searched again, so "aabb" less "ab" gives "ab".
      for (size_t at; (at = stored.find(value, from)) != std::string::npos; from = at + value.size())
        out.append(stored, from, at - from);
      out.append(stored, from, std::string::npos);
      return out;
    }
  }
  return std::nullopt;
}

// Reads the stored value of the event's kind, applies the table and writes the result as that kind.
template <class Load, class Store>
void Change(const SetDataEvent& e, Load load, Store store) {
  switch (e.valueType) {
    case DataValueType::Int:
      // The argument int() only tells the generic loader which type to read; its value is not
      // used. The load happens for Cover too, so overwriting a variable whose text is not a number
      // still logs the read warning. An unknown action stores nothing.
      if (auto r = Apply(e.actionType, load(int()), e.intValue)) store(*r);
      break;
    case DataValueType::Float:
      if (auto r = Apply(e.actionType, load(float()), e.floatValue)) store(*r);
      break;
    case DataValueType::Bool:
      if (auto r = Apply(e.actionType, load(bool()), e.boolValue)) store(*r);
      break;
    case DataValueType::String:
      if (auto r = Apply(e.actionType, load(std::string()), e.stringValue)) store(*r);
      break;
  }
}

}  // namespace

void SetDataEvent::ChangeData(const std::string& key) {
  if (engine::IsBlank(key)) return;
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  if (!store) return;
  Change(
      *this, [&](auto kind) { return store->GetData<decltype(kind)>(key); },
      [&](const auto& value) { store->SetData(key, value); });
}

void SetDataEvent::Reflect(engine::Archive& a) {
  a("keyName", keyName);
  a("actionType", actionType);
  a("valueType", valueType);
  a("intValue", intValue);
  a("floatValue", floatValue);
  a("boolValue", boolValue);
  a("stringValue", stringValue);
}

void SetDataEventConfig::Trigger() {
  // The call without arguments passes the event's own keyName to the virtual overload.
  for (SetDataEvent& e : setDataEvents) e.ChangeData();
}

void SetDataEventConfig::Reflect(engine::Archive& a) {
  // The inherited `events` list still goes through the archive, although Trigger of this class
  // does not run it.
  EventConfig::Reflect(a);
  a("setDataEvents", setDataEvents);
}

void SaveDataEvent::ChangeData(const std::string& key) {
  if (engine::IsBlank(key)) return;
  SaveComponent* save = GameEntry::Save();
  if (!save) return;
  Change(
      *this, [&](auto kind) { return save->Load<decltype(kind)>(key); },
      [&](const auto& value) {
        if (!save->Save(key, value)) engine::LogWarning("saved data event: '" + key + "' was not stored");
      });
}

void SaveDataEventConfig::Trigger() {
  // ChangeData() is inherited from SetDataEvent, but it calls the virtual overload, so the change
  // lands in the save component and not in the variable store.
  for (SaveDataEvent& e : saveDataEvents) e.ChangeData();
}

void SaveDataEventConfig::Reflect(engine::Archive& a) {
  EventConfig::Reflect(a);
  a("saveDataEvents", saveDataEvents);
}
