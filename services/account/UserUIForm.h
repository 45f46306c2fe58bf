// The account screen "UserMenu": the signed-in player's name and picture, and sign-out.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "interface/menu/AvatarDownload.h"
#include "services/vexmora/QVD_LoginModule.h"

class UserUIForm final : public UIFormBase {
  ENGINE_TYPE(UserUIForm, UIFormBase)
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> logoutButton;
  engine::Ref<engine::UiImage> userProfileImage;
  engine::Ref<engine::Text> userNameText;
  engine::Ref<QVD_LoginModule> loginModule;

  // Shows the nickname; fetches the picture once for the life of the form.
  void OnOpen() override;
  // Starts the sign-out without waiting; the scene change that follows closes the screen.
  void OnLogoutButtonClickHandler();
  void OnCloseButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  avatar::DefaultPicture defaultAvatar_;
};
