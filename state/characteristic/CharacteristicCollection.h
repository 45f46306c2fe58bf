// The statistics in play, in designer order, with the named true-or-false callbacks conditions use.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "state/characteristic/CharacteristicUnit.h"

class CharacteristicCollection : public engine::Asset {
  ENGINE_TYPE(CharacteristicCollection, engine::Asset)
 public:
  std::vector<engine::Ref<CharacteristicUnit>> collection;

  std::vector<engine::Ref<CharacteristicUnit>>& CharacteristicUnits() { return collection; }

  // The first unit whose asset name is exactly `unitName`; nothing when none is.
  CharacteristicUnit* FindUnitByName(const std::string& unitName) const;
  // Whether that very asset is in the list.
  bool HasUnit(const CharacteristicUnit* unit) const;

  // Condition callbacks: the unit's value compared strictly with `value`. False for an unset unit, one not
  // in the list, or a text value that is no number (logged).
  bool IsValueLess(CharacteristicUnit* unit, float value);
  bool IsValueMore(CharacteristicUnit* unit, float value);

  // Apply the unit's own change when the list holds it; each answers whether a change was made.
  bool SetData(CharacteristicUnit* unit, const engine::Value& value);
  bool Add(CharacteristicUnit* unit, const engine::Value& value);
  bool Less(CharacteristicUnit* unit, const engine::Value& value);
  // Every unit back to its defaults, in list order.
  void ResetAllValue();
  void ClearData() { collection.clear(); }

  void Reflect(engine::Archive& a) override;

 private:
  CharacteristicUnit* Member(const CharacteristicUnit* unit) const;
  std::optional<float> ComparedValue(CharacteristicUnit* unit) const;
};
