// Tells the player that play could not start (bad story content) over the main menu; its button closes it.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"

class ErrorUIForm : public UIFormBase {
  ENGINE_TYPE(ErrorUIForm, UIFormBase)
 public:
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> closeButton;

  void OnCloseButtonClick();

  void Awake() override;
  void OnDestroy() override;
  // The text is reported as a message, as the message panel's are.
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;
};
