// The click effect of an option button: a copy of the option's text that flies off and fades.
#pragma once

#include "engine/data/asset.h"
#include "engine/ui/graphic.h"
#include "interface/story/OptionUI.h"
#include "interface/widgets/UIEffectTween.h"

// The flying copy: takes the button's size and place, tweens to a target and fades out.
class ChooseOptionUIEffect : public UIEffectTween {
  ENGINE_TYPE(ChooseOptionUIEffect, UIEffectTween)
 public:
  engine::Ref<engine::Text> textUI;

  glm::vec2 currentPos() const { return _currentPos; }
  float currentSpeed() const { return _currentSpeed; }

  // The label shows the option's text when the option is exactly a story option.
  void Init(OptionNode* option);
  void MakeEffect(OptionUI* button, glm::vec3 target, float speed);
  // Removes the effect's object after `seconds` of game time.
  void DestroyAfter(float seconds);

  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine DestroyLater(float seconds);

  glm::vec2 _currentPos{0.0f};
  float _currentSpeed = 0.0f;
};

// Sits beside an option button and makes the effect when the button is clicked.
class OptionUIEffectController : public engine::Behaviour {
  ENGINE_TYPE(OptionUIEffectController, engine::Behaviour)
 public:
  engine::Ref<engine::Template> effectPrefab;  // carries a ChooseOptionUIEffect
  float speed = 10.0f;
  float destoryDelayTime = 1.0f;
  engine::Ref<OptionUI> optionUI;  // the button on this object when unset

  void OnClickOption();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;
};
