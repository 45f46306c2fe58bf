// One notice on screen: a text with an optional picture, moved and faded by its tween.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "interface/widgets/UIEffectTween.h"

class NotifyUI : public UIEffectTween {
  ENGINE_TYPE(NotifyUI, UIEffectTween)
 public:
  engine::Ref<engine::Text> notifyText;
  engine::Ref<engine::UiImage> notifyImage;

  // Fully transparent, ready to fade in.
  void ResetNotify();
  // The picture's object is shown only when there is a picture.
  void UpdateNotify(const std::string& notify, const engine::Sprite* image);

  void Reflect(engine::Archive& a) override;
};
