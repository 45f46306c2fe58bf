// Reacts to being clicked while the player carries a particular object: a key shown to a lock.
#pragma once

#include <vector>

#include "world/interactive/InteractiveObject.h"

class ObjectCheckInfo {
 public:
  engine::Ref<InteractiveObject> target;  // the object to be shown
  InteractiveTips hoverTips;
  bool once = false;
  bool onceWithDefault = false;
  engine::BoundEvent OnChecked;
  bool triggered = false;

  const InteractiveTips& HoverTips() const { return hoverTips; }
  bool Once() const { return once; }
  bool OnceWithDefault() const { return onceWithDefault; }
  bool ConstantObject(const InteractiveObject* obj) const { return obj == target.get() && !triggered; }
  void TriggerEvent();

  void Reflect(engine::Archive& a);
};

class PickableObjectChecker : public InteractiveObject {
  ENGINE_TYPE(PickableObjectChecker, InteractiveObject)
 public:
  std::vector<ObjectCheckInfo> _checkInfos;
  ObjectCheckInfo defaultCheckInfo;  // used when no entry matches

  // The first unspent entry for `obj`; nothing when `obj` is empty or none matches.
  ObjectCheckInfo* GetFirstConstantInfo(const InteractiveObject* obj);

  void OnMouseInteractiveEnter() override;
  void OnMouseInteractiveClick() override;
  void OnMouseInteractiveExit() override;
  void Reflect(engine::Archive& a) override;

 private:
  ObjectCheckInfo* currentConstantInfo = nullptr;
  engine::Ref<InteractiveObject> pickedObj;
};
