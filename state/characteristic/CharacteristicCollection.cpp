/*
 * Looks up, compares and changes the units in a list of references. Calls that take a unit first
 * pass it through Member, so a unit outside the list is never compared or changed. The comparisons
 * share ComparedValue, which turns each kind of value into a float or into nothing.
 */
#include "state/characteristic/CharacteristicCollection.h"

#include "engine/core/log.h"
#include "state/characteristic/CharacteristicValue.h"

CharacteristicUnit* CharacteristicCollection::FindUnitByName(const std::string& unitName) const {
  for (const auto& ref : collection)
    if (CharacteristicUnit* u = ref.get(); u && u->name == unitName) return u;
  return nullptr;
}

// Matches by identity, not by name, so another unit with the same name is not a member. The list's
// own pointer is returned, which gives callers a mutable unit from a const argument.
CharacteristicUnit* CharacteristicCollection::Member(const CharacteristicUnit* unit) const {
  if (!unit || !unit->alive()) return nullptr;
  for (const auto& ref : collection)
    if (ref.get() == unit) return ref.get();
  return nullptr;
}

bool CharacteristicCollection::HasUnit(const CharacteristicUnit* unit) const {
  return Member(unit) != nullptr;
}

std::optional<float> CharacteristicCollection::ComparedValue(CharacteristicUnit* unit) const {
  CharacteristicUnit* u = Member(unit);
  if (!u) return std::nullopt;
  switch (u->type) {
    case CharacteristicType::Int:
      return float(u->intvalue);
    case CharacteristicType::Float:
      return u->floatvalue;
    case CharacteristicType::String: {
      // Tested before parsing, so an empty text compares as 0 without a warning.
      if (u->stringvalue.empty()) return 0.0f;  // an unset text reads as 0
      if (std::optional<double> n = ReadDecimal(u->stringvalue)) return float(*n);
      engine::LogWarning("CharacteristicCollection '" + name + "': the text \"" + u->stringvalue + "\" of '" +
                         u->name + "' is not a number; the comparison does not hold");
      return std::nullopt;
    }
    case CharacteristicType::Boolean:
      return u->boolvalue ? 1.0f : 0.0f;
  }
  // Reached when the type matches none of the cases above; both comparisons then answer false.
  return std::nullopt;
}

bool CharacteristicCollection::IsValueLess(CharacteristicUnit* unit, float value) {
  std::optional<float> v = ComparedValue(unit);
  // No value means false here and in IsValueMore, so a false answer does not prove the opposite.
  // Equal values also fail both: 5 against 5 is neither less nor more.
  return v && *v < value;
}

bool CharacteristicCollection::IsValueMore(CharacteristicUnit* unit, float value) {
  std::optional<float> v = ComparedValue(unit);
  return v && *v > value;
}

bool CharacteristicCollection::SetData(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicUnit* u = Member(unit);
  return u && u->SetValue(value);
}

bool CharacteristicCollection::Add(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicUnit* u = Member(unit);
  return u && u->Add(value);
}

bool CharacteristicCollection::Less(CharacteristicUnit* unit, const engine::Value& value) {
  CharacteristicUnit* u = Member(unit);
  return u && u->Less(value);
}

void CharacteristicCollection::ResetAllValue() {
  for (const auto& ref : collection)
    if (CharacteristicUnit* u = ref.get()) u->Reset();
}

void CharacteristicCollection::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("collection", collection);
}
