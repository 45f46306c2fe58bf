/*
 * Ties an option to a button: UpdateOption stores it and shrinks the button to nothing, LateUpdate
 * grows it back, and a click passes it to the parent form. Init must have set that form, or
 * MakeOption does nothing.
 */
#include "interface/story/OptionUI.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "interface/story/StoryUIForm.h"

void OptionUI::Awake() {
  engine::Button::Awake();
  onClick.Add({this, &OptionUI::MakeOption});
  _cacheTrans = GetComponent<engine::RectTransform>();
}

void OptionUI::Init(StoryUIForm* parent) { ParentUIForm = parent; }

void OptionUI::MakeOption() {
  StoryUIForm* form = ParentUIForm.get();
  OptionNode* option = OptionNode_.get();
  if (form && option) form->MakeOption(option);
}

void OptionUI::UpdateOption(OptionNode* node) {
  OptionNode_ = node;
  if (auto* label = engine::Cast<engine::Text>(targetGraphic.get()))
    if (auto* story = engine::Cast<StoryOptionNode>(node)) label->SetText(story->optionText);
  transform().localScale = glm::vec3(0.0f);
}

void OptionUI::LateUpdate() {
  if (!OptionNode_) return;
  glm::vec3& scale = transform().localScale;
  const glm::vec3 d = glm::vec3(1.0f) - scale;
  if (glm::dot(d, d) < 1e-10f) return;
  // Closes part of the gap each frame: at speed 10 and a 0.02 s frame, 0 goes to 0.2, then 0.36.
  // The clamp keeps a long frame from overshooting 1.
  scale += d * std::clamp(engine::time().deltaTime * fadeInSpeed, 0.0f, 1.0f);
}

void OptionUI::Reflect(engine::Archive& a) {
  engine::Button::Reflect(a);
  a("fadeInSpeed", fadeInSpeed);
}
