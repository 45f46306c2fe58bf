// The keyed form "EndingMenu": a success ending's card, title, text, video or picture, and buttons.
#pragma once

#include <memory>

#include "interface/endingui/EndingScreenUIForm.h"

class EndingUIForm final : public EndingScreenUIForm {
  ENGINE_TYPE(EndingUIForm, EndingScreenUIForm)
 public:
  engine::Ref<engine::Text> displayName;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Button> wallMenuButton;
  engine::Ref<OverlayConfig> endingOverlay;       // optional: the card before the content
  engine::Ref<OverlayConfig> defaultOverlay;      // optional: the restart card when the ending has none
  engine::Ref<engine::Texture2D> displayTexture;  // made when the form is created, when none is set

  void OnGameEndingCompleted(std::shared_ptr<Ending> ending);
  void ShowEndingView();
  void OnEndingOverlayEndHandler();
  void PlayEndingVideo();
  void SetButtonsActive(bool active) override;
  void ShowWallMenuButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 protected:
  engine::Ref<engine::Texture2D>& VideoTexture() override { return displayTexture; }
  const char* VideoTextureName() const override { return "EndingTexture"; }
  const char* ScreenName() const override { return "ending screen"; }
  void ShowOpenedEnding(std::shared_ptr<Ending> ending) override { OnGameEndingCompleted(std::move(ending)); }
  // Buttons come at the video's end; the wait is for an ending without video.
  bool DelaysButtonsAfterVideo() const override { return false; }
  OverlayConfig* RestartCard() const override;
};
