// One key of the keypad: a click hands the key's text to whoever listens (the keypad panel).
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/events.h"

class PasswordButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(PasswordButton, engine::Behaviour)
 public:
  std::string key;  // the text this key adds
  engine::Multicast<std::string> OnClick;

  // The click as the panel sees it; a tap in a headless run lands here too.
  void Click() { OnClick.Invoke(key); }
  void OnPointerClick(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;
};
