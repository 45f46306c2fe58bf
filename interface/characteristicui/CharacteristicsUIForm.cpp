/*
 * Fills the panel with statistic bars when it awakes. InitializationUI walks the manager's units
 * and CreateCharacteristicUI makes a bar under root for each, handing it the unit through Init.
 * The collection has to exist by then, or the panel stays empty.
 */
#include "interface/characteristicui/CharacteristicsUIForm.h"

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "interface/characteristicui/CharacteristicUnitValueUI.h"
#include "state/characteristic/CharacteristicManager.h"

void CharacteristicsUIForm::Awake() { InitializationUI(); }

// Nothing is cleared first, so a second call would add a second set of bars.
void CharacteristicsUIForm::InitializationUI() {
  CharacteristicCollection* collection = CharacteristicManager::Collection();
  if (!collection || !root) return;
  // A copy: a bar's set-up must not see the list change under it.
  std::vector<engine::Ref<CharacteristicUnit>> units = collection->CharacteristicUnits();
  for (const engine::Ref<CharacteristicUnit>& unit : units) CreateCharacteristicUI(unit.get());
}

void CharacteristicsUIForm::CreateCharacteristicUI(CharacteristicUnit* unit) {
  engine::Template* prefab = unitPrefab.get();
  engine::RectTransform* parent = root.get();
  if (!prefab || !parent || !unit) return;
  engine::Object* bar = engine::Instantiate(*prefab, &parent->transform());
  if (!bar) return;
  CharacteristicUnitValueUI* ui = bar->GetComponent<CharacteristicUnitValueUI>();
  // A bar that cannot follow a unit would only show the template's placeholder state, so it is
  // removed again.
  if (!ui) {
    engine::LogWarning("CharacteristicsUIForm: the bar template has no CharacteristicUnitValueUI");
    engine::world().Destroy(bar);
    return;
  }
  ui->Init(unit);
}

void CharacteristicsUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("root", root);
  a("unitPrefab", unitPrefab);
}
