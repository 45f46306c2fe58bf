// The keyed form "GameOverMenu": a game-over ending's card, title, text, video or picture, and buttons.
#pragma once

#include <memory>

#include "interface/endingui/EndingScreenUIForm.h"

class GameOverUIForm final : public EndingScreenUIForm {
  ENGINE_TYPE(GameOverUIForm, EndingScreenUIForm)
 public:
  engine::Ref<engine::Text> displayNameText;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<OverlayConfig> gameOverAnimOverlayConfig;  // optional: the card before the content
  engine::Ref<engine::Texture2D> animTexture;            // made when the form is created, when none is set

  void OnGameOverHandler(std::shared_ptr<Ending> ending);
  void ShowGameOverView();
  void OnGameOverOverlayEndHandler();
  void PlayVideo();
  void UpdateViews(const Ending& ending);

  void Reflect(engine::Archive& a) override;

 protected:
  engine::Ref<engine::Texture2D>& VideoTexture() override { return animTexture; }
  const char* VideoTextureName() const override { return "GameOverTexture"; }
  const char* ScreenName() const override { return "game-over screen"; }
  void ShowOpenedEnding(std::shared_ptr<Ending> ending) override { OnGameOverHandler(std::move(ending)); }
  bool DelaysButtonsAfterVideo() const override { return true; }
  // Only the ending's own card: this screen has no default one.
  OverlayConfig* RestartCard() const override {
    return _currentEnding ? _currentEnding->overlayConfig.get() : nullptr;
  }
};
