/*
 * Drives one floating change label from its first frame to its removal. StartEffect fills in text,
 * colour and picture, then starts a move and a fade together, and the end of the fade destroys the
 * object.
 */
#include "interface/characteristicui/CharacteristicChangedEffect.h"

#include <string>

#include "engine/scene/world.h"

std::string CharacteristicChangedEffect::ValueLabel(int value) {
  // A negative number brings its own minus from to_string, so its prefix stays empty.
  const char* sign = value > 0 ? "+" : value == 0 ? "=" : "";
  return sign + std::to_string(value);
}

void CharacteristicChangedEffect::StartEffect(int value, engine::Sprite* picture, float x, float y, float z) {
  (void)z;  // labels move in the plane of their anchors
  if (engine::Text* text = valueText.get()) {
    text->SetText(ValueLabel(value));
    glm::vec3 rgb = value > 0 ? glm::vec3(0, 1, 0) : value < 0 ? glm::vec3(1, 0, 0) : glm::vec3(1, 1, 1);
    text->SetColor(glm::vec4(rgb, 1.0f));
  }
  if (engine::UiImage* image = effectImage.get()) {
    image->SetSprite(picture);
    // Without a picture an image would draw a plain square.
    image->SetEnabled(picture != nullptr);
  }
  TweenToAnchoredPos(glm::vec2(x, y), moveSpeed);
  // The fade alone decides the lifetime: a move still under way when it ends is cut short.
  TweenToFade(0.0f, fadeSpeed, {this, &CharacteristicChangedEffect::DestoryEffect});
}

void CharacteristicChangedEffect::DestoryEffect() { world().Destroy(&object()); }

void CharacteristicChangedEffect::Reflect(engine::Archive& a) {
  UIEffectTween::Reflect(a);
  a("valueText", valueText);
  a("effectImage", effectImage);
  a("moveSpeed", moveSpeed);
  a("fadeSpeed", fadeSpeed);
}
