/*
 * Gives interactive objects their shared response to the look ray. Enter and click first test
 * reach and hit object, then fire the configured event, publish the matching tips and set a flag;
 * exit undoes both flags. Since the ray begins hover anew each frame, a Repeat enter event fires
 * every frame the object is looked at within reach.
 */
#include "world/interactive/InteractiveObject.h"

#include "engine/data/archive.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"

void InteractiveEvent::TriggerEvent() {
  // Once fires on the first call only. The flag below is set for other types too, so changing to
  // Once after a call leaves nothing to fire.
  if (triggerType == InteractiveEventTriggerType::Repeat ||
      (triggerType == InteractiveEventTriggerType::Once && !_isTriggered))
    eventAction.Invoke();
  _isTriggered = true;
}

void InteractiveObject::Awake() { OnAwake(); }

bool InteractiveObject::CanInteractiveDisntance() const {
  return InteractiveManager::Instance()->CanInteractiveDisntance(generalConfig.interactiveDistance);
}

bool InteractiveObject::IsInteractiveThisObject() const {
  InteractiveMouseRay* ray = InteractiveManager::MouseRay();
  engine::Object* hit = ray ? ray->Hit().object.get() : nullptr;
  if (!hit) return false;
  // The ray collects handlers from the hit object's descendants as well, so a handler on a child
  // of what was hit must count.
  return &object() == hit || object().transform().IsChildOf(hit->transform());
}

void InteractiveObject::OnMouseInteractiveEnter() {
  if (!CanInteractiveDisntance() || !IsInteractiveThisObject()) return;
  eventConfig.onMouseInteractiveEnter.TriggerEvent();
  InteractiveManager::Instance()->SetInteractiveTips(generalConfig.HighlightConfig().activeTips);
  Actived = true;
}

void InteractiveObject::OnMouseInteractiveClick() {
  if (!CanInteractiveDisntance() || !IsInteractiveThisObject()) return;
  eventConfig.onMouseInteractiveClick.TriggerEvent();
  InteractiveManager::Instance()->SetInteractiveTips(generalConfig.HighlightConfig().clickTips);
  Clicked = true;
}

void InteractiveObject::OnMouseInteractiveExit() {
  // Makes no reach test: the ray has already stored its new hit by now, and the test would judge
  // that one.
  eventConfig.onMouseInteractiveExit.TriggerEvent();
  InteractiveManager::Instance()->SetInteractiveTips("");
  Clicked = false;
  Actived = false;
}

void InteractiveObject::SetActiveTipsInfo(const std::string& info) {
  generalConfig.HighlightConfig().activeTips.info = info;
}

void InteractiveObject::SetActiveTipsIcon(engine::Sprite* icon) {
  generalConfig.HighlightConfig().activeTips.icon = engine::Ref<engine::Sprite>(icon);
}

void InteractiveObject::Reflect(engine::Archive& a) {
  InteractiveBase::Reflect(a);
  a("generalConfig", generalConfig);
  a("eventConfig", eventConfig);
}
