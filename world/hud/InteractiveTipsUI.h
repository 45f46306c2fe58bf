// The hover tip on screen: the line naming what the look ray rests on.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "world/interactive/InteractiveTips.h"

class InteractiveTipsUI : public engine::Behaviour {
  ENGINE_TYPE(InteractiveTipsUI, engine::Behaviour)
 public:
  engine::Ref<engine::Text> tipsText;

  void UpdateTips(const InteractiveTips& tips);
  void ClearTips() { UpdateTips(InteractiveTips("")); }

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};
