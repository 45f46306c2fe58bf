// A touch button that reports the press and the release, not just the click.
#pragma once

#include "engine/scene/object.h"
#include "engine/ui/events.h"
#include "engine/ui/selectable.h"

class MobilePressButton : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
  ENGINE_TYPE(MobilePressButton, engine::Behaviour)
 public:
  // Designer calls run first, then listeners added by code.
  engine::UiEvent<> OnButtonDown;
  engine::UiEvent<> OnButtonUp;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;
};
