// Shows or hides a decorative background object as the background setting says, at scene start and at
// once whenever the settings screen switches it.
#pragma once

#include "engine/scene/object.h"
#include "framework/event/EventComponent.h"

class BackgroundController final : public engine::Behaviour {
  ENGINE_TYPE(BackgroundController, engine::Behaviour)
 public:
  engine::Ref<engine::Object> background;

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  // Acts on the scene's live controller found by type, one per scene being expected.
  void SetChildrenActive(bool value);
  void OnUseBackgroundSettingChangedHandler(EventArgs& args);

  bool subscribed_ = false;
};
