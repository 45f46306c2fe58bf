/*
 * Turns the manager's add and less notices into floating labels. Each notice passes CanShow and
 * starts a routine that waits until its kind's flag is free, then calls Spawn to create the label
 * and launch it. The two kinds have separate flags, so gains and losses do not hold each other up.
 * Gains fly from lessTarget to addTarget, losses the other way.
 */
#include "interface/characteristicui/CharacteristicChangedEffectController.h"

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "interface/characteristicui/CharacteristicChangedEffect.h"
#include "state/characteristic/CharacteristicManager.h"

namespace {

// Looks for the label component in the template's data, without creating an object. Only the
// root's own component list is searched, not its children. Malformed entries and unknown type
// names are skipped, and a class derived from CharacteristicChangedEffect counts too.
bool CarriesEffect(const engine::Template& t) {
  const engine::Json& root = t.root;
  if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return false;
  for (const engine::Json& c : root["components"]) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
    const engine::TypeInfo* type = engine::Types::Find(c["type"].get<std::string>());
    if (type && type->IsA(CharacteristicChangedEffect::StaticType())) return true;
  }
  return false;
}

}  // namespace

void CharacteristicChangedEffectController::Start() {
  CharacteristicManager* manager = CharacteristicManager::Instance();
  manager->onValueAdd.Add({this, &CharacteristicChangedEffectController::AddEffect});
  manager->onValueLess.Add({this, &CharacteristicChangedEffectController::LessEffect});
}

// Checks the destination anchor only; Spawn checks the starting one as well. Equal integers mean
// there is no difference to show, as when a change moved only the float value.
bool CharacteristicChangedEffectController::CanShow(const CharacteristicUnit* unit,
                                                    const engine::RectTransform* target) const {
  const engine::Template* prefab = effectPrefab.get();
  return prefab && CarriesEffect(*prefab) && target && unit && unit->intvalue != unit->IntvalueLast;
}

void CharacteristicChangedEffectController::AddEffect(CharacteristicUnit* unit) {
  if (!CanShow(unit, addTarget.get())) return;
  // The routine holds a Ref rather than the raw pointer because the unit can disappear during the
  // wait.
  _addEffectCoroutine = StartRoutine(AddEffectCor(engine::Ref<CharacteristicUnit>(unit), delayTime));
}

void CharacteristicChangedEffectController::LessEffect(CharacteristicUnit* unit) {
  if (!CanShow(unit, lessTarget.get())) return;
  _lessEffectCoroutine = StartRoutine(LessEffectCor(engine::Ref<CharacteristicUnit>(unit), delayTime));
}

engine::Routine CharacteristicChangedEffectController::AddEffectCor(engine::Ref<CharacteristicUnit> unit,
                                                                    float dealyTime) {
  while (addEffectInvoking) co_await engine::WaitSeconds(dealyTime);
  // Holds the turn until the end of the frame, so a second gain in that time sleeps for dealyTime
  // and tests again. With 0.2, it looks again after 0.2 seconds, and once more after 0.4 if
  // another label has the turn by then.
  addEffectInvoking = true;
  Spawn(unit.get(), lessTarget.get(), addTarget.get());
  co_await engine::EndOfFrame();
  addEffectInvoking = false;
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
}

engine::Routine CharacteristicChangedEffectController::LessEffectCor(engine::Ref<CharacteristicUnit> unit,
                                                                     float delayTime) {
  // Unlike a gain, a loss lets the frame end before it first tests its flag.
  co_await engine::EndOfFrame();
  while (lessEffectInvoking) co_await engine::WaitSeconds(delayTime);
  lessEffectInvoking = true;
  Spawn(unit.get(), addTarget.get(), lessTarget.get());
  co_await engine::EndOfFrame();
  lessEffectInvoking = false;
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
}

void CharacteristicChangedEffectController::Spawn(CharacteristicUnit* unit, const engine::RectTransform* from,
                                                  const engine::RectTransform* to) {
  engine::Template* prefab = effectPrefab.get();
  // The template, an anchor or the statistic may have gone while the label waited its turn.
  if (!prefab || !from || !to || !unit) return;
  engine::Object* copy = engine::Instantiate(*prefab, &transform());
  CharacteristicChangedEffect* effect = copy ? copy->GetComponent<CharacteristicChangedEffect>() : nullptr;
  if (!effect) {
    // A copy without the label component would never remove itself, so it is destroyed here.
    if (copy) engine::world().Destroy(copy);
    return;
  }
  // The starting position has to be set before StartEffect, which begins the move toward the
  // target.
  if (engine::RectTransform* rt = effect->rectTransform()) rt->SetAnchoredPosition(from->anchoredPosition());
  engine::Sprite* picture = nullptr;
  if (CharacteristicUnitUIConfig* config = unit->Config())
    if (engine::Texture2D* icon = config->Icon()) picture = icon->wholeSprite();
  glm::vec2 target = to->anchoredPosition();
  // A unit that went from 5 to 7 gives 2, shown as "+2". If it changed again while the label
  // waited, the newer difference is shown.
  effect->StartEffect(unit->intvalue - unit->IntvalueLast, picture, target.x, target.y,
                      to->transform().localPosition.z);
}

void CharacteristicChangedEffectController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("effectPrefab", effectPrefab);
  a("addTarget", addTarget);
  a("lessTarget", lessTarget);
  a("delayTime", delayTime);
  a("addEffectInvoking", addEffectInvoking);
  a("lessEffectInvoking", lessEffectInvoking);
}
