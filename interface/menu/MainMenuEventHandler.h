// Turns the bus's form and game-start events into designer-bound events of the main-menu scene.
#pragma once

#include "engine/core/ref.h"
#include "engine/events/bound.h"
#include "engine/scene/object.h"
#include "framework/event/EventComponent.h"

class MainMenuEventHandler final : public engine::Behaviour {
  ENGINE_TYPE(MainMenuEventHandler, engine::Behaviour)
 public:
  engine::BoundEvent OnGameStartEvent;
  engine::BoundEvent OnMainMenuOpenEvent;
  engine::BoundEvent OnWallMenuOpenEvent;
  engine::BoundEvent OnSettingMenuOpenEvent;
  engine::BoundEvent OnAboutMenuOpenEvent;
  engine::BoundEvent OnMainMenuCloseEvent;
  engine::BoundEvent OnWallMenuCloseEvent;
  engine::BoundEvent OnSettingMenuCloseEvent;
  engine::BoundEvent OnAboutMenuCloseEvent;

  void Start() override;      // subscribes, when there is a bus
  void OnDestroy() override;  // unsubscribes

  void OnGameStart(EventArgs& e);
  void OnOpenUIFormSuccess(EventArgs& e);
  void OnCloseUIFormSuccess(EventArgs& e);

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<EventComponent> bus_;
};
