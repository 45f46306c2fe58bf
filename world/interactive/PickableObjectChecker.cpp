/*
 * Matches the object in the player's hands against a list of entries and runs the matching entry's
 * event, or the default's when none fits. Hover picks the entry and stores it in
 * currentConstantInfo, click acts on that stored choice without searching again, and exit drops
 * it.
 */
#include "world/interactive/PickableObjectChecker.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "world/interactive/PickablesController.h"

void ObjectCheckInfo::TriggerEvent() {
  if (!triggered) OnChecked.Invoke();
  triggered = once;
}

void ObjectCheckInfo::Reflect(engine::Archive& a) {
  a("target", target);
  a("hoverTips", hoverTips);
  a("once", once);
  a("onceWithDefault", onceWithDefault);
  a("OnChecked", OnChecked);
}

ObjectCheckInfo* PickableObjectChecker::GetFirstConstantInfo(const InteractiveObject* obj) {
  // An entry with an empty target would otherwise match empty hands.
  if (!obj) return nullptr;
  for (auto& info : _checkInfos)
    if (info.ConstantObject(obj)) return &info;
  return nullptr;
}

void PickableObjectChecker::OnMouseInteractiveEnter() {
  if (!CanGetInteractiveObject()) return;
  pickedObj = engine::Ref<InteractiveObject>(PickablesController::CurrentPickedObject());
  // Points into _checkInfos, so the vector must not be resized between hover and exit.
  currentConstantInfo = GetFirstConstantInfo(pickedObj.get());
  if (!currentConstantInfo && defaultCheckInfo.triggered) return;
  const ObjectCheckInfo& chosen = currentConstantInfo ? *currentConstantInfo : defaultCheckInfo;
  // The base method publishes activeTips on hover, so they are set before it runs.
  generalConfig.HighlightConfig().activeTips = chosen.hoverTips;
  InteractiveObject::OnMouseInteractiveEnter();
}

void PickableObjectChecker::OnMouseInteractiveClick() {
  if (!CanGetInteractiveObject()) return;
  if (ObjectCheckInfo* info = currentConstantInfo) {
    if (!info->triggered) {
      engine::Report("check",
                     object().name + " " + (info->target ? info->target->object().name : std::string()));
      info->OnChecked.Invoke();
      info->triggered = info->once;
    }
    // Set on every click that has an entry, even a spent one: true silences the default, false
    // arms it again.
    defaultCheckInfo.triggered = info->onceWithDefault;
    InteractiveObject::OnMouseInteractiveClick();
    return;
  }
  if (!defaultCheckInfo.triggered) {
    defaultCheckInfo.OnChecked.Invoke();
    defaultCheckInfo.triggered = defaultCheckInfo.once;
    return;
  }
  InteractiveObject::OnMouseInteractiveClick();
}

void PickableObjectChecker::OnMouseInteractiveExit() {
  InteractiveObject::OnMouseInteractiveExit();
  currentConstantInfo = nullptr;
}

void PickableObjectChecker::Reflect(engine::Archive& a) {
  InteractiveObject::Reflect(a);
  a("_checkInfos", _checkInfos);
  a("defaultCheckInfo", defaultCheckInfo);
}
