// Base of every keyed screen: its name, and the hooks it gets when shown and hidden.
#pragma once

#include <string>

#include "engine/scene/object.h"

class UIFormBase : public engine::Behaviour {
  ENGINE_TYPE(UIFormBase, engine::Behaviour)
 public:
  std::string uiFormName;  // the form's key, set on the template

  // Runs with the form already shown; again each time it is opened.
  virtual void OnOpen() {}
  // Runs while the form is still shown, before it is hidden.
  virtual void OnClose() {}

  const std::string& UIFormName() const { return uiFormName; }
  void Open();
  void Close();  // closes this very instance; a copy that is not the registered one closes nothing

  void Reflect(engine::Archive& a) override;
};
