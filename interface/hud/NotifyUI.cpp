/*
 * Fills one notice with its text and picture and resets its opacity; movement and fading come from
 * the tween base class. Parts not assigned in content are skipped.
 */
#include "interface/hud/NotifyUI.h"

void NotifyUI::ResetNotify() {
  if (engine::CanvasGroup* group = canvasGroup()) group->alpha = 0.0f;
}

void NotifyUI::UpdateNotify(const std::string& notify, const engine::Sprite* image) {
  if (engine::Text* text = notifyText.get()) text->SetText(notify);
  if (engine::UiImage* picture = notifyImage.get()) {
    picture->object().SetActive(image != nullptr);
    picture->SetSprite(const_cast<engine::Sprite*>(image));
  }
}

void NotifyUI::Reflect(engine::Archive& a) {
  UIEffectTween::Reflect(a);
  a("notifyText", notifyText);
  a("notifyImage", notifyImage);
}
