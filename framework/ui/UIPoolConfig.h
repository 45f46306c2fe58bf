// The form table: designer data mapping each form name to the template its screen is made from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/asset.h"

// One row: a template whose root carries a UIFormBase; the form's name comes from it.
struct UIConfig {
  engine::Ref<engine::Template> uiForm;
  void Reflect(engine::Archive& a) { a("uiForm", uiForm); }
};

class UIPoolConfig final : public engine::Asset {
  ENGINE_TYPE(UIPoolConfig, engine::Asset)
 public:
  std::vector<UIConfig> configs;

  // Name -> template, in table order; of two templates with the same name the first wins.
  std::map<std::string, engine::Ref<engine::Template>> GetAllUIForms() const;

  // The uiFormName a template's root form carries, or nothing when its root has no form.
  static std::optional<std::string> FormNameOf(const engine::Template& t);

  void Reflect(engine::Archive& a) override;
};
