// The interactive base classes: the three hover calls, and the configured object that fires its
// events and publishes its tips while the player looks at it within reach.
#pragma once

#include "engine/scene/object.h"
#include "world/interactive/InteractiveTips.h"

class InteractiveBase : public engine::Behaviour,
                        public IMouseInteractiveEnter,
                        public IMouseInteractiveClick,
                        public IMouseInteractiveExit {
  ENGINE_TYPE(InteractiveBase, engine::Behaviour)
 public:
  void OnMouseInteractiveEnter() override {}
  void OnMouseInteractiveClick() override {}
  void OnMouseInteractiveExit() override {}
};

class InteractiveObject : public InteractiveBase {
  ENGINE_TYPE(InteractiveObject, InteractiveBase)
 public:
  InteractiveGeneralConfig generalConfig;
  InteractiveEventConfig eventConfig;
  bool Clicked = false;
  bool Actived = false;

  void OnMouseInteractiveEnter() override;
  void OnMouseInteractiveClick() override;
  void OnMouseInteractiveExit() override;

  // Whether the look ray's last hit lies within this object's reach.
  bool CanInteractiveDisntance() const;
  // Whether the look ray's last hit object is this object or one of its parents.
  bool IsInteractiveThisObject() const;
  bool CanGetInteractiveObject() const { return CanInteractiveDisntance() && IsInteractiveThisObject(); }
  void SetActiveTipsInfo(const std::string& info);
  void SetActiveTipsIcon(engine::Sprite* icon);

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 protected:
  // The creation step of kinds built on this one.
  virtual void OnAwake() {}
};
