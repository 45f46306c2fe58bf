/*
 * Turns the rows of a form table into a map from name to template without instantiating whole
 * templates. GetAllUIForms asks FormNameOf for each row's name and skips, with a warning, rows
 * that yield none.
 */
#include "framework/ui/UIPoolConfig.h"

#include "engine/core/log.h"
#include "framework/ui/UIFormBase.h"

std::optional<std::string> UIPoolConfig::FormNameOf(const engine::Template& t) {
  const engine::Json& root = t.root;
  if (!root.is_object() || !root.contains("components") || !root["components"].is_array())
    return std::nullopt;
  // The first component that derives from UIFormBase decides the result; later ones are not looked
  // at, and unknown types are passed over.
  for (const engine::Json& c : root["components"]) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
    const engine::TypeInfo* type = engine::Types::Find(c["type"].get<std::string>());
    if (!type || !type->IsA(UIFormBase::StaticType())) continue;
    if (c.contains("uiFormName") && c["uiFormName"].is_string()) return c["uiFormName"].get<std::string>();
    // Not in the data: the name the form class gives itself.
    if (!type->create) return std::nullopt;
    // Makes the bare component only to read the name its construction gave it; it is freed on
    // return, after the name has been copied.
    std::unique_ptr<engine::Entity> made = type->create();
    UIFormBase* form = engine::Cast<UIFormBase>(made.get());
    return form ? std::optional<std::string>(form->uiFormName) : std::nullopt;
  }
  return std::nullopt;
}

std::map<std::string, engine::Ref<engine::Template>> UIPoolConfig::GetAllUIForms() const {
  std::map<std::string, engine::Ref<engine::Template>> forms;
  for (size_t i = 0; i < configs.size(); ++i) {
    engine::Template* t = configs[i].uiForm.get();
    if (!t) {
      engine::LogWarning("form table '" + name + "': row " + std::to_string(i) + " has no template");
      continue;
    }
    std::optional<std::string> formName = FormNameOf(*t);
    // Tests for presence, not content: an empty name still counts as a name and becomes a key.
    if (!formName) {
      engine::LogWarning("form table '" + name + "': template '" + (t->path().empty() ? t->name : t->path()) +
                         "' has no form on its root");
      continue;
    }
    forms.emplace(*formName,
                  engine::Ref<engine::Template>(t));  // a name already present keeps its first template
  }
  return forms;
}

void UIPoolConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("configs", configs);
}
