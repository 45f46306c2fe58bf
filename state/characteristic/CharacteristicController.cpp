/*
 * Runs the rules that link four statistics. Start subscribes to two sources: narrative node
 * changes, which OnNodeChanged counts to wear strength and health down, and the manager's decrease
 * notice, which drives OnValueUpdate. Both handlers lower statistics with LessValue, so each
 * accepted decrease comes back into OnValueUpdate through the manager. Increases and plain sets do
 * not run the rules, because only onValueLess is subscribed.
 */
#include "state/characteristic/CharacteristicController.h"

#include "engine/core/log.h"
#include "state/characteristic/CharacteristicManager.h"
#include "story/narrative/NarrativeManager.h"

namespace {

// Single precision throughout: with a maximum of 100, 0.6 gives 60.0000038, so 60 already counts as below.
float Share(int max, float fraction) { return float(max) * fraction; }

}  // namespace

void CharacteristicController::Start() {
  // An unset unit turns off the rules and the clean check that need it; say so once.
  const std::pair<const char*, const engine::Ref<CharacteristicUnit>*> units[] = {
      {"lifeUnit", &lifeUnit},
      {"healthUnit", &healthUnit},
      {"strengthUnit", &strengthUnit},
      {"mindUnit", &mindUnit}};
  for (auto& [field, ref] : units)
    if (!ref->get())
      engine::LogWarning("CharacteristicController on '" + object().name + "': " + field +
                         " is not set; the rules and the clean check that need it are skipped");
  CharacteristicManager::Instance()->onValueLess.Add({this, &CharacteristicController::OnValueUpdate});
  NarrativeManager::Instance()->OnNarrativeNodeChangeEvent.Add(
      {this, &CharacteristicController::OnNodeChanged});
}

void CharacteristicController::OnNodeChanged(DisplayNode*) {
  ++_optionsCount;
  // The zero test must come before the modulo, which would otherwise divide by zero. With
  // intervals 10 and 20, step 10 costs one strength; step 20 costs one strength and then one
  // health.
  if (lessStrengthFrame != 0 && _optionsCount % lessStrengthFrame == 0)
    if (CharacteristicUnit* strength = strengthUnit.get()) strength->LessValue(1);
  if (lessHealthFrame != 0 && _optionsCount % lessHealthFrame == 0)
    if (CharacteristicUnit* health = healthUnit.get()) health->LessValue(1);
}

void CharacteristicController::OnValueUpdate(CharacteristicUnit* unit) {
  // Each decrease below goes through the manager and so runs this whole handler again before we go on.
  if (CharacteristicUnit* strength = strengthUnit.get(); strength && unit == strength) {
    // At 59 of 100 health loses 2. At 0 mind also loses 5, after the health decrease has run its
    // own cascade.
    if (Share(strength->intvalueMax, 0.6f) > float(strength->intvalue)) {
      if (CharacteristicUnit* health = healthUnit.get()) health->LessValue(2);
      if (strength->intvalue <= 0)
        if (CharacteristicUnit* mind = mindUnit.get()) mind->LessValue(5);
    }
  }
  if (CharacteristicUnit* mind = mindUnit.get(); mind && unit == mind) {
    // The bound is inclusive: with a maximum of 100, a mind of 20 costs 5 life, 21 costs nothing,
    // and 0 costs 10.
    if (float(mind->intvalue) <= Share(mind->intvalueMax, 0.2f))
      if (CharacteristicUnit* life = lifeUnit.get()) life->LessValue(mind->intvalue <= 0 ? 10.0f : 5.0f);
  }
  const std::pair<const engine::Ref<CharacteristicUnit>*, const engine::BoundEvent*> checks[] = {
      {&lifeUnit, &onLifeCleanEvent},
      {&healthUnit, &onHealthCleanEvent},
      {&strengthUnit, &onStrengthCleanEvent},
      {&mindUnit, &onMindCleanEvent}};
  // All four are tested whichever unit changed, so a statistic that stays at 0 raises its event
  // again on later decreases, nested ones included. Listeners must cope with repeats.
  for (auto& [ref, event] : checks)
    if (CharacteristicUnit* u = ref->get(); u && u->intvalue <= 0) event->Invoke();
}

void CharacteristicController::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("lifeUnit", lifeUnit);
  a("healthUnit", healthUnit);
  a("strengthUnit", strengthUnit);
  a("mindUnit", mindUnit);
  a("lessStrengthFrame", lessStrengthFrame);
  a("lessHealthFrame", lessHealthFrame);
  a("onLifeCleanEvent", onLifeCleanEvent);
  a("onHealthCleanEvent", onHealthCleanEvent);
  a("onStrengthCleanEvent", onStrengthCleanEvent);
  a("onMindCleanEvent", onMindCleanEvent);
}
