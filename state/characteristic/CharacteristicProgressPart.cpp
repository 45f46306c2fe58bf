/*
 * Carries the statistics' values between the scene's collection and a save slot, pairing records
 * with units by asset name. Check makes the same lookups as Restore without changing anything, so
 * it belongs before it: Restore passes over a name it cannot find without a word.
 */
#include "state/characteristic/CharacteristicProgressPart.h"

#include "engine/scene/world.h"
#include "state/characteristic/CharacteristicManager.h"

namespace {

// Only searches; CharacteristicManager::Instance() would add a manager to a scene that has none.
CharacteristicManager* SceneManager() { return engine::world().FindFirst<CharacteristicManager>(); }

}  // namespace

std::vector<CharacteristicData> CharacteristicProgressPart::CreateRecords(
    const std::vector<engine::Ref<CharacteristicUnit>>& units) {
  std::vector<CharacteristicData> out;
  out.reserve(units.size());
  for (const auto& ref : units)
    if (const CharacteristicUnit* unit = ref.get())
      out.push_back({unit->name, unit->intvalue, unit->floatvalue, unit->stringvalue, unit->boolvalue});
  return out;
}

void CharacteristicProgressPart::Capture(Progress& slot) const {
  // Cleared before the lookup, so a reused slot keeps no old records when the scene has no
  // collection.
  slot.characteristicDataList.clear();
  const CharacteristicManager* manager = SceneManager();
  if (const CharacteristicCollection* collection = manager ? manager->currentCollection.get() : nullptr)
    slot.characteristicDataList = CreateRecords(collection->collection);
}

std::string CharacteristicProgressPart::Check(const Progress& slot) const {
  const CharacteristicManager* manager = SceneManager();
  if (!manager || slot.characteristicDataList.empty()) return {};  // nothing would be restored
  const CharacteristicCollection* collection = manager->currentCollection.get();
  for (const CharacteristicData& record : slot.characteristicDataList)
    if (!collection || !collection->FindUnitByName(record.name))
      return "the scene has no characteristic '" + record.name + "'";
  return {};
}

void CharacteristicProgressPart::Restore(const Progress& slot) {
  CharacteristicManager* manager = SceneManager();
  if (!manager || slot.characteristicDataList.empty()) return;
  // Resetting first leaves a unit that has no record at its default instead of its value from
  // before the load.
  manager->ResetAllData();
  CharacteristicCollection* collection = manager->currentCollection.get();
  if (!collection) return;
  for (const CharacteristicData& record : slot.characteristicDataList) {
    CharacteristicUnit* unit = collection->FindUnitByName(record.name);
    if (!unit) continue;
    // Written directly, past the unit's bounds and last-value copies: a stored 120 comes back as
    // 120 even if intvalueMax is 100. The notice follows all four writes so subscribers read
    // restored values, though units later in the list still show defaults.
    unit->stringvalue = record.stringvalue;
    unit->intvalue = record.intvalue;
    unit->floatvalue = record.floatvalue;
    unit->boolvalue = record.boolvalue;
    manager->onValueUpdate.Invoke(unit);
  }
}
