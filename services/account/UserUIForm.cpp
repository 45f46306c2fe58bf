/*
 * Awake binds the two buttons and looks up the login module; OnOpen then reads that module's
 * current user each time the form opens. The nickname is written at every opening with a user,
 * while the picture is left alone once the image has its own. Signing out is only passed on to the
 * login module.
 */
#include "services/account/UserUIForm.h"

#include "interface/menu/AvatarDownload.h"
#include "services/vexmora/VexmoraManager.h"

void UserUIForm::Awake() {
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &UserUIForm::OnCloseButtonClick});
  if (engine::Button* b = logoutButton.get()) b->onClick.Add({this, &UserUIForm::OnLogoutButtonClickHandler});
  loginModule = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  defaultAvatar_.Take(userProfileImage.get());
}

void UserUIForm::OnDestroy() {
  if (engine::Button* b = closeButton.get()) b->onClick.Remove({this, &UserUIForm::OnCloseButtonClick});
  if (engine::Button* b = logoutButton.get())
    b->onClick.Remove({this, &UserUIForm::OnLogoutButtonClickHandler});
}

void UserUIForm::OnOpen() {
  QVD_LoginModule* login = loginModule.get();
  std::shared_ptr<const QVDUser> user = login ? login->currentUser : nullptr;
  // Without a signed-in user the label keeps the text it had.
  if (engine::Text* name = userNameText.get(); name && user) name->SetText(user->Get("nickname"));
  engine::UiImage* image = userProfileImage.get();
  // Leaving here skips both the default picture and the download, so a picture already fetched
  // does not flicker.
  if (!image || defaultAvatar_.HasOwn(*image)) return;
  // Without a picture of the player's own (a guest, a failed fetch) the default one shows.
  defaultAvatar_.Show(*image);
  if (user) avatar::Download(user->Get("avatar"), userProfileImage);
}

void UserUIForm::OnCloseButtonClick() { Close(); }

void UserUIForm::OnLogoutButtonClickHandler() {
  if (QVD_LoginModule* login = loginModule.get()) login->Logout();
}

void UserUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("closeButton", closeButton);
  a("logoutButton", logoutButton);
  a("userProfileImage", userProfileImage);
  a("userNameText", userNameText);
}
