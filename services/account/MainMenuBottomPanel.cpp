/*
 * Awake ties the bar's buttons and the feed's notices to this component, and OnDestroy takes the
 * same handlers off again. Start launches a polling routine that sends requests through the feed
 * module; the answers arrive in OnFlensoCallBack, which drives the unread dot and its label. The
 * avatar goes its own way: OnEnable reads the login module's current user and picks the default
 * picture or a download. Widgets are tested before use, so a menu without one of them simply loses
 * that part.
 */
#include "services/account/MainMenuBottomPanel.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/ui/UIComponent.h"
#include "interface/menu/AvatarDownload.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"

void MainMenuBottomPanel::Awake() {
  if (engine::Button* b = userProfileButton.get())
    b->onClick.Add({this, &MainMenuBottomPanel::OnUserProfileButtonClick});
  if (engine::Button* b = flensoButton.get())
    b->onClick.Add({this, &MainMenuBottomPanel::OnFlensoButtonClick});
  // Kept in a field so that OnDestroy unsubscribes from the same module that was subscribed to
  // here.
  flensoModule = VexmoraManager::Instance()->GetModule<QVD_FlensoModule>();
  if (QVD_FlensoModule* feed = flensoModule.get())
    feed->flensoCallBack.Add({this, &MainMenuBottomPanel::OnFlensoCallBack});
  // No count is known yet, so the dot stays hidden until a notice brings one.
  SetDotShown(false);
  defaultAvatar_.Take(userProfileAvatarImage.get());
}

void MainMenuBottomPanel::Start() {
  // A second Start would otherwise leave two polls running, with the handle reaching only the
  // newer one.
  if (pollRoutine.running()) StopRoutine(pollRoutine);
  pollRoutine = StartRoutine(Poll());
}

// Never finishes by itself; OnDestroy stops it. The first request goes out before the first wait,
// so the count does not lag a minute behind the menu.
engine::Routine MainMenuBottomPanel::Poll() {
  for (;;) {
    FetchNotification();
    // Real time: the count stays fresh while the game is paused or slowed.
    co_await engine::WaitRealSeconds(kPollSeconds);
  }
}

void MainMenuBottomPanel::OnEnable() {
  engine::UiImage* image = userProfileAvatarImage.get();
  if (!image) return;
  auto* login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  // Holding a shared pointer keeps this user alive to the end of the method, even if the module
  // switches to another one.
  std::shared_ptr<const QVDUser> user = login ? login->currentUser : nullptr;
  if (user) {
    // Saves a new download each time the menu is enabled again.
    if (defaultAvatar_.HasOwn(*image)) return;
    // The default picture stands in until the player's own has come, and stays when there is none.
    defaultAvatar_.Show(*image);
    avatar::Download(user->Get("avatar"), userProfileAvatarImage);
    return;
  }
  // Nobody is signed in, so the default picture replaces whatever the image showed before.
  defaultAvatar_.Show(*image);
}

void MainMenuBottomPanel::OnDestroy() {
  if (pollRoutine.running()) StopRoutine(pollRoutine);
  if (engine::Button* b = userProfileButton.get())
    b->onClick.Remove({this, &MainMenuBottomPanel::OnUserProfileButtonClick});
  if (engine::Button* b = flensoButton.get())
    b->onClick.Remove({this, &MainMenuBottomPanel::OnFlensoButtonClick});
  if (QVD_FlensoModule* feed = flensoModule.get())
    feed->flensoCallBack.Remove({this, &MainMenuBottomPanel::OnFlensoCallBack});
}

void MainMenuBottomPanel::FetchNotification() {
  if (QVD_FlensoModule* feed = flensoModule.get()) feed->FetchNotification();
}

void MainMenuBottomPanel::OnUserProfileButtonClick() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::UserMenuKey);
}

void MainMenuBottomPanel::OnFlensoButtonClick() {
  QVD_FlensoModule* feed = flensoModule.get();
  if (!feed) return;
  engine::ScreenOrientation o = engine::Screen::Get().orientation();
  // Any orientation other than the two portrait ones opens the feed in landscape.
  bool portrait =
      o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
  feed->OpenFlenso(portrait ? QVD_FlensoModule::Orientation::PORTRAIT
                            : QVD_FlensoModule::Orientation::LANDSCAPE);
}

std::optional<long long> MainMenuBottomPanel::ParseCount(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped first: " +12 " gives
  // 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: "12a" stops at the "a" and gives nothing. A number too
  // large for long long fails through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void MainMenuBottomPanel::OnFlensoCallBack(VexFlensoCallBackStatus status, const std::string& message) {
  using S = VexFlensoCallBackStatus;
  switch (status) {
    case S::CALLBACK_CODE_GET_NOTICE_SUCCESS: {
      std::optional<long long> count = ParseCount(message);
      // A count that is not a number must not break the feed's notices: no dot, the label as it was.
      if (!count) {
        engine::LogWarning("main menu: the feed's unread count is not a number");
        SetDotShown(false);
        return;
      }
      SetDotShown(*count != 0);
      // The label gets the feed's text as it came, not the parsed number. A count of 0 is written
      // too, with the dot hidden.
      if (engine::Text* label = notifyCountText.get()) label->SetText(message);
      return;
    }
    // Music stays paused until the matching disappear notice. Opening the feed also clears the
    // dot, which the next nonzero count can bring back.
    case S::CALLBACK_CODE_FLENSO_APPEAR:
      if (AudioComponent* audio = GameEntry::Audio()) audio->PauseAllMusic();
      SetDotShown(false);
      return;
    case S::CALLBACK_CODE_FLENSO_DISAPPEAR:
      if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
      return;
    // Nothing to do for these, but they are listed so that they do not reach the throw below.
    case S::CALLBACK_CODE_PUBLISH_SUCCESS:
    case S::CALLBACK_CODE_PUBLISH_FAIL:
    case S::CALLBACK_CODE_PUBLISH_CANCEL:
    case S::CALLBACK_CODE_GET_NOTICE_FAIL:
    case S::CALLBACK_CODE_CLOSE_CANCEL:
    case S::CALLBACK_CODE_CLOSE_CONFIRM:
    case S::CALLBACK_CODE_LOGIN_SUCCESS:
    case S::CALLBACK_CODE_SCENE_EVENT:
      return;
  }
  // Reached only by a value outside the cases above, since each of them returns.
  throw ArgumentOutOfRangeException("status", static_cast<long long>(status));
}

void MainMenuBottomPanel::SetDotShown(bool shown) {
  if (engine::UiImage* dot = redNotifyImage.get()) dot->object().SetActive(shown);
}

void MainMenuBottomPanel::Reflect(engine::Archive& a) {
  // pollRoutine and flensoModule are left out because Start and Awake set them at run time.
  Behaviour::Reflect(a);
  a("userProfileButton", userProfileButton);
  a("userProfileAvatarImage", userProfileAvatarImage);
  a("flensoButton", flensoButton);
  a("redNotifyImage", redNotifyImage);
  a("notifyCountText", notifyCountText);
}
