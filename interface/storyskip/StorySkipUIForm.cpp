/*
 * Takes a tap on the skip button to the story selector, with an advert in between where one is
 * due. Debug builds, a waiver condition and the lack of a showable advert lead there directly;
 * otherwise the advert's reward does, and an offline tap ends in a message. The reward handlers
 * sit on the shared advertising controller only while this button's advert is pending, so the
 * paths that open the selector remove them. The panel hides when the selector opens, and the end
 * of the story destroys the whole object.
 */
#include "interface/storyskip/StorySkipUIForm.h"

#include <string>

#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/services/Adverts.h"
#include "framework/services/Reports.h"
#include "framework/ui/UIComponent.h"
#include "state/message/MessageSystem.h"
#include "story/narrative/NarrativeManager.h"

namespace {
constexpr const char* kNeedsInternet = "似乎需要网络才能跳过剧情呢~\n(虽然这听上去很没有道理)";
constexpr float kNativeAdChance = 0.78f;  // a random number above this asks for a native advert
}  // namespace

void StorySkipUIForm::Awake() {
  RemoveAwardHandler();
  NarrativeManager* player = NarrativeManager::Instance();
  player->OnNarrativeGraphEndEvent.AddListener({this, &StorySkipUIForm::OnStoryEnd});
  _storyPlayer = player;
  if (engine::Button* b = skipButton.get()) b->onClick.Add({this, &StorySkipUIForm::OnSkipButtonClick});
}

void StorySkipUIForm::OnDestroy() {
  if (engine::Button* b = skipButton.get()) b->onClick.Remove({this, &StorySkipUIForm::OnSkipButtonClick});
  RemoveAwardHandler();
  if (NarrativeManager* player = _storyPlayer.get())
    player->OnNarrativeGraphEndEvent.RemoveListener({this, &StorySkipUIForm::OnStoryEnd});
}

void StorySkipUIForm::Start() { StartRoutine(StartCheck()); }

engine::Routine StorySkipUIForm::StartCheck() {
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
  // Hiding has to come first: RestorePanel returns without touching the panel when Skiped is set,
  // so a panel active in the scene would otherwise stay visible.
  HidePanel();
  RestorePanel();
}

void StorySkipUIForm::RestorePanel() {
  if (Skiped || !panel) return;
  ConditionConfig* show = showPanelConfig.get();
  // Without a condition the panel stays hidden; it needs one that holds.
  panel->object().SetActive(show && show->Result());
}

void StorySkipUIForm::MarkSkiped() {
  Skiped = true;
  HidePanel();
}

void StorySkipUIForm::OnStoryEnd() { world().Destroy(&object()); }

void StorySkipUIForm::HidePanel() {
  if (engine::RectTransform* p = panel.get()) p->object().SetActive(false);
}

void StorySkipUIForm::RemoveAwardHandler() {
  if (Adverts* ads = Adverts::Existing()) {
    ads->RewardEvent().Remove({this, &StorySkipUIForm::OnAdsAward});
    ads->NoRewardEvent().Remove({this, &StorySkipUIForm::RemoveAwardHandler});
  }
}

void StorySkipUIForm::ReportSkip() {
  Reports* reports = Reports::Instance();
  if (!reports) return;
  const std::string user = reports->UserNickname().value_or("游客");
  // Built as JSON, not joined from text: a nickname with a quote or a backslash stays one string.
  const engine::Json properties = {{"User", user}};
  reports->TrackEvent(Constant::ZentrixReportKey::SkipStoryKey, properties.dump());
}

void StorySkipUIForm::OnSkipButtonClick() {
  // Reported before any check, so the event counts taps, including those that end in the offline
  // message.
  ReportSkip();
  const engine::Platform& platform = engine::Platform::Get();
  if (!platform.debugBuild) {
    // Tested before the waiver, so even a skip that needs no advert needs a connection.
    if (!platform.reachable) {
      MessageSystem::PushMessage(engine::Value(std::string(kNeedsInternet)));
      return;
    }
    if (ConditionConfig* skip = skipAdsConfig.get(); skip && skip->Result()) {
      RemoveAwardHandler();
      ShowStorySelector();
      return;
    }
    // A draw of 0.80 asks for a native advert; 0.78 or less asks for a reward video.
    const AdType kind =
        engine::Random::Get().Value() > kNativeAdChance ? AdType::Native : AdType::RewardVideo;
    Adverts* ads = Adverts::Instance();
    // With no controller or no advert of the drawn kind, control falls through to the selector, so
    // the player is not held up. The other kind is not tried.
    if (ads && ads->CouldShowAd(kind)) {
      // A second tap while the advert is up must not open the selector twice; an advert without its reward
      // leaves nothing of this button behind for the next advert's reward.
      RemoveAwardHandler();
      ads->RewardEvent().Add({this, &StorySkipUIForm::OnAdsAward});
      ads->NoRewardEvent().Add({this, &StorySkipUIForm::RemoveAwardHandler});
      ads->ShowAd(kind);
      return;
    }
  }
  ShowStorySelector();
  RemoveAwardHandler();
}

void StorySkipUIForm::OnAdsAward() {
  // Removed first, so a later reward from another button's advert does not open the selector
  // again.
  RemoveAwardHandler();
  ShowStorySelector();
}

void StorySkipUIForm::ShowStorySelector() {
  UIComponent* ui = GameEntry::UI();
  // Without the form component nothing opened, so the panel stays visible for another tap. The
  // handlers are not removed on this path, which is why callers do it themselves.
  if (!ui) return;
  ui->OpenUIForm(Constant::UIConstant::StorySelectorMenuKey);
  RemoveAwardHandler();
  HidePanel();
}

void StorySkipUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("skipButton", skipButton);
  a("showPanelConfig", showPanelConfig);
  a("skipAdsConfig", skipAdsConfig);
  a("panel", panel);
  // Skiped goes through the archive with the designer's references, while the story player is
  // looked up again in Awake.
  a("Skiped", Skiped);
}
