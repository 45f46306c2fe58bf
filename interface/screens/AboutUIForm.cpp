/*
 * Fills the about screen from the game version and the saved counters, and routes its three
 * buttons. Awake and OnDestroy add and remove the click handlers from one shared table, while the
 * texts are built in OnOpen. Leaving goes either back to the main menu, if its procedure is
 * current, or on to the developer form.
 */
#include "interface/screens/AboutUIForm.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_sdk.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"
#include "interface/screens/ScreenReturn.h"

namespace {
using Handler = void (AboutUIForm::*)();
// A button field and its click handler as member pointers, applied to the instance in Awake and
// OnDestroy.
struct Wiring {
  engine::Ref<engine::Button> AboutUIForm::*button;
  Handler handler;
};
constexpr Wiring kWiring[] = {
    {&AboutUIForm::backToMenuButton, &AboutUIForm::OnBackToMenuButtonClick},
    {&AboutUIForm::commentButton, &AboutUIForm::OnCommentButtonClick},
    {&AboutUIForm::developerButton, &AboutUIForm::OnDeveloperButtonClick},
};

int Stored(const char* key) {
  SaveComponent* save = GameEntry::Save();
  // The key is checked before loading, so a counter that was never stored reads as 0, as does any
  // counter when there is no save component.
  return save && save->HasKey(key) ? save->Load<int>(key) : 0;
}
}  // namespace

void AboutUIForm::Awake() {
  UIFormBase::Awake();
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Add({this, w.handler});
}

void AboutUIForm::OnDestroy() {
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Remove({this, w.handler});
}

std::string AboutUIForm::IntroduceText() {
  using Keys = Constant::SaveDataConstant;
  int launches = Stored(Keys::LaunchGameCountKey);
  int played = Stored(Keys::GamePlayedCountKey);
  int successes = Stored(Keys::GameSuccessCountKey);
  int watched = Stored(Keys::WatchAdsCountKey);
  auto n = [](int v) { return std::to_string(v); };
  // Failures are not stored but derived: 10 games played with 4 successes show 6 failures.
  return "启动游戏" + n(launches) + "次\n" + "总计结局" + n(played) + "次\n" + "成功" + n(successes) +
         "次,失败" + n(played - successes) + "次\n" + "观看广告" + n(watched) + "次\n";
}

// The counters are read again on opening, so a form that is reused shows the current numbers.
void AboutUIForm::OnOpen() {
  if (engine::Text* t = versionText.get()) t->SetText("版本:" + GameManager::Instance()->GameVersion());
  if (engine::Text* t = introduceText.get()) t->SetText(IntroduceText());
}

void AboutUIForm::OnBackToMenuButtonClick() {
  Close();
  ReopenMainMenuIfInMenu();
}

void AboutUIForm::OnCommentButtonClick() {
  const engine::SdkSettings* settings = engine::SdkSettingsOrLog();
  // Without SDK settings there is no app id to open the review page with, so the click ends here.
  if (!settings) return;
  engine::StoreSdk::Get().OpenReviewPage(settings->store.appId);
}

void AboutUIForm::OnDeveloperButtonClick() {
  // This form closes before the next one opens, and the main menu is not reopened on this way out.
  Close();
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::DeveloperMenuKey);
}

void AboutUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("versionText", versionText);
  a("introduceText", introduceText);
  a("backToMenuButton", backToMenuButton);
  a("commentButton", commentButton);
  a("developerButton", developerButton);
}
