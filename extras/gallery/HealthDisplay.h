// The player's health on screen: the bar and its number, and the red flash of a hit fading out.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "extras/gallery/Health.h"

class PlayerHealthUI : public engine::Behaviour {
  ENGINE_TYPE(PlayerHealthUI, engine::Behaviour)
 public:
  engine::Ref<engine::UiImage> healthFillImage;
  engine::Ref<engine::Text> healthText;
  engine::Ref<Health> health;

  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};

class PlayerHurtUIEffect : public engine::Behaviour {
  ENGINE_TYPE(PlayerHurtUIEffect, engine::Behaviour)
 public:
  engine::Ref<Health> _health;
  engine::Ref<engine::Graphic> effectImage;
  glm::vec4 originColor{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 hurtColor{1.0f, 0.0f, 0.0f, 0.4f};
  float fadeSpeed = 5.0f;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnTakeDamage(float amount);
  engine::Ref<Health> subscribed_;
};
