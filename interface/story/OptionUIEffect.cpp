/*
 * On a click, the controller instantiates the effect template under the story form, gives it the
 * option's text and starts its tweens. The copy then lives on its own: it moves, fades and
 * destroys its object after the delay, with no reference kept by the controller.
 */
#include "interface/story/OptionUIEffect.h"

#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "interface/display/DisplayUI.h"
#include "interface/story/StoryUIForm.h"

void ChooseOptionUIEffect::Init(OptionNode* option) {
  engine::Text* label = textUI.get();
  if (!label || !option) return;
  // Compares the exact type, which also makes the static_cast valid. A derived option leaves the
  // template's label text as it is.
  if (&option->Type() == &StoryOptionNode::StaticType())
    label->SetText(static_cast<StoryOptionNode*>(option)->optionText);
}

void ChooseOptionUIEffect::MakeEffect(OptionUI* button, glm::vec3 target, float speed) {
  _currentPos = glm::vec2(target);
  _currentSpeed = speed;
  engine::RectTransform* own = rectTransform();
  // Without a button or an own rect the copy keeps the template's size and place, but still moves
  // and fades.
  if (button && own)
    if (engine::RectTransform* from =
            button->cachedRect() ? button->cachedRect() : button->GetComponent<engine::RectTransform>()) {
      own->SetSizeDelta(from->size());
      transform().SetPosition(from->transform().position());
    }
  TweenToAnchoredPos(_currentPos, speed);
  // Full opacity first, so that the fade starts from 1 whatever alpha the template was saved with.
  if (engine::CanvasGroup* group = canvasGroup()) group->alpha = 1.0f;
  TweenToFade(0.0f, speed);
}

void ChooseOptionUIEffect::DestroyAfter(float seconds) { StartRoutine(DestroyLater(seconds)); }

engine::Routine ChooseOptionUIEffect::DestroyLater(float seconds) {
  co_await engine::WaitSeconds(DesignerSeconds(seconds));
  world().Destroy(&object());
}

void ChooseOptionUIEffect::Reflect(engine::Archive& a) {
  UIEffectTween::Reflect(a);
  a("textUI", textUI);
}

void OptionUIEffectController::Awake() {
  // A button assigned in content wins; only an unset reference is looked up on this object.
  if (!optionUI) optionUI = GetComponent<OptionUI>();
  if (OptionUI* button = optionUI.get())
    button->onClick.Add({this, &OptionUIEffectController::OnClickOption});
}

void OptionUIEffectController::OnDestroy() {
  if (OptionUI* button = optionUI.get())
    button->onClick.Remove({this, &OptionUIEffectController::OnClickOption});
}

void OptionUIEffectController::OnClickOption() {
  engine::Template* prefab = effectPrefab.get();
  OptionUI* button = optionUI.get();
  if (!prefab || !button) return;
  StoryUIForm* form = button->ParentUIForm.get();
  engine::Object* made = engine::Instantiate(*prefab, form ? &form->transform() : nullptr);
  if (!made) return;
  // Undoes any scale the copy has from its template or from being parented.
  made->transform().localScale = glm::vec3(1.0f);
  auto* effect = made->GetComponent<ChooseOptionUIEffect>();
  if (!effect) {
    // Still removed in time, even without the effect to fly.
    world().Destroy(made);
    return;
  }
  effect->Init(button->Option());
  engine::RectTransform* rect = button->cachedRect();
  // Without a cached rect the target falls back to the anchored origin (0, 0).
  const glm::vec2 at = rect ? rect->anchoredPosition() : glm::vec2(0.0f);
  effect->MakeEffect(button, glm::vec3(at, 0.0f), speed);
  effect->DestroyAfter(destoryDelayTime);
}

void OptionUIEffectController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("effectPrefab", effectPrefab);
  a("speed", speed);
  a("destoryDelayTime", destoryDelayTime);
  a("optionUI", optionUI);
}
