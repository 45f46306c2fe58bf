// The about screen: version, play statistics, the store's review page and the developer screen.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"

class AboutUIForm : public UIFormBase {
  ENGINE_TYPE(AboutUIForm, UIFormBase)
 public:
  engine::Ref<engine::Text> versionText;
  engine::Ref<engine::Text> introduceText;
  engine::Ref<engine::Button> backToMenuButton;
  engine::Ref<engine::Button> commentButton;
  engine::Ref<engine::Button> developerButton;

  void OnBackToMenuButtonClick();
  void OnCommentButtonClick();
  void OnDeveloperButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

  // The four statistics lines from the stored counters (0 when absent).
  static std::string IntroduceText();
};
