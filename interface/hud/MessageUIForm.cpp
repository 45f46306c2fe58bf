/*
 * Shows queued messages on a fading panel and short notices that slide in and out. A pushed
 * message opens the panel and asks the message system for the next entry; the popped event then
 * carries the text to the label. Showing pauses the game logic, and the end of the fade-out
 * resumes it. One routine handle covers both fade directions, so a new fade replaces the running
 * one. Notices run apart from the panel and take turns through notifyShowing.
 */
#include "interface/hud/MessageUIForm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/GameFlow.h"
#include "framework/setting/SettingManager.h"
#include "interface/hud/NotifyUI.h"
#include "state/message/MessageSystem.h"

namespace {

InGameFlow* InGame() { return InGameFlow::Current(); }

}  // namespace

void MessageUIForm::Awake() {
  // Starts hidden by the normal fade-out, so the steps at its end, including the logic resume, run
  // at start as well.
  HidePanel();
  if (EventComponent* bus = GameEntry::Event()) {
    bus->Subscription<MessagePushedEventArgs>({this, &MessageUIForm::MessagePushedHandler});
    bus->Subscription<MessagePopedEventArgs>({this, &MessageUIForm::MessagePopedHandler});
    bus->Subscription<NotifyPushedEventArgs>({this, &MessageUIForm::NotifyPushedHandler});
  }
}

void MessageUIForm::OnDestroy() {
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<MessagePushedEventArgs>({this, &MessageUIForm::MessagePushedHandler});
    bus->UnSubscription<MessagePopedEventArgs>({this, &MessageUIForm::MessagePopedHandler});
    bus->UnSubscription<NotifyPushedEventArgs>({this, &MessageUIForm::NotifyPushedHandler});
  }
}

MessageUIForm* MessageUIForm::Live() { return engine::world().FindFirst<MessageUIForm>(); }

// Works on the panel returned by Live and not on this, which may be another instance. The panel is
// shown before the next message is asked for, so with an empty queue NextMessage replaces the
// fade-in with a fade-out.
void MessageUIForm::MessagePushedHandler(EventArgs&) {
  MessageUIForm* panel = Live();
  if (!panel) return;
  panel->ShowPanel();
  panel->NextMessage();
  // With auto-play on, the panel hides after one second of real time without waiting for a click.
  if (SettingManager::Instance()->setting.enableAutoPlayStory) panel->WaitToHidePanel(1.0f);
}

void MessageUIForm::MessagePopedHandler(EventArgs& e) {
  const auto& args = static_cast<MessagePopedEventArgs&>(e);
  if (MessageUIForm* panel = Live()) {
    engine::Report("message", args.Message);
    if (engine::Text* text = panel->msgText.get()) text->SetText(args.Message);
  }
}

void MessageUIForm::NotifyPushedHandler(EventArgs& e) {
  const auto& args = static_cast<NotifyPushedEventArgs&>(e);
  if (MessageUIForm* panel = Live()) panel->SpawnNotifyUI(args.Notify, args.Image);
}

void MessageUIForm::ShowPanel() {
  if (InGameFlow* logic = InGame()) logic->LogicPause();
  engine::CanvasGroup* group = messagePanelCanvasGroup.get();
  // The fade-out leaves the object inactive, so it has to be active again before the fade-in can
  // be seen.
  if (group) group->object().SetActive(true);
  // Also cancels a fade-out before its last steps, which would otherwise switch the panel off and
  // resume the logic under the new message.
  StopRoutine(_fadeCanvasGroupCor);
  _fadeCanvasGroupCor = StartRoutine(FadeCanvasGroup(messagePanelCanvasGroup, 1.0f, 5.0f, true));
}

void MessageUIForm::HidePanel() {
  StopRoutine(_fadeCanvasGroupCor);
  _fadeCanvasGroupCor = StartRoutine(FadeCanvasGroup(messagePanelCanvasGroup, 0.0f, 1.0f, false));
}

void MessageUIForm::NextMessage() {
  if (MessageSystem::MsgQueue().empty())
    HidePanel();
  else
    MessageSystem::NextMessage();
}

void MessageUIForm::ShowMessageUI() {
  if (MessageSystem::MsgQueue().empty()) {
    HidePanel();
    return;
  }
  ShowPanel();
  MessageSystem::NextMessage();
}

void MessageUIForm::WaitToHidePanel(float time) { StartRoutine(WaitToHide(time)); }

engine::Routine MessageUIForm::WaitToHide(float time) {
  // Real time, because the wait must pass whatever the time scale is.
  co_await engine::WaitRealSeconds(time);
  HidePanel();
}

engine::Routine MessageUIForm::FadeCanvasGroup(engine::Ref<engine::CanvasGroup> group, float target,
                                               float speed, bool show) {
  // The group is held as a reference and fetched again after each wait, since it may be destroyed
  // between frames.
  if (!group) co_return;
  target = std::clamp(target, 0.0f, 1.0f);
  for (;;) {
    engine::CanvasGroup* g = group.get();
    if (!g) co_return;
    // The approach below slows down as it nears the target and would hardly ever reach it, so the
    // loop stops within 0.1 and the rest is set in one step.
    if (std::fabs(g->alpha - target) <= 0.1f) break;
    // Moves by a share of the remaining distance. From 0 towards 1 at speed 5 and a 0.02 s frame
    // the share is 0.1: alpha becomes 0.1, then 0.19. The clamp keeps a long frame from
    // overshooting: 0.5 s would give 2.5 and counts as 1.
    g->alpha += (target - g->alpha) * std::clamp(engine::time().unscaledDeltaTime * speed, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  if (engine::CanvasGroup* g = group.get()) g->alpha = target;
  co_await engine::EndOfFrame();
  engine::CanvasGroup* g = group.get();
  if (!g) co_return;
  // Changed after the fade, so the panel starts to catch input once fully shown and stops once
  // fully hidden.
  g->blocksRaycasts = show;
  g->alpha = target;
  if (show) {
    g->object().SetActive(true);
    co_return;
  }
  g->object().SetActive(false);
  // The counterpart of the LogicPause in ShowPanel. It comes last, so the game logic stays paused
  // while the panel is still fading.
  if (InGameFlow* logic = InGame()) logic->LogicResume();
}

void MessageUIForm::SpawnNotifyUI(const std::string& notify, const engine::Sprite* image) {
  if (!notifyPrefab) return;
  StartRoutine(NotifyRoutine(notify, engine::Ref<engine::Sprite>(const_cast<engine::Sprite*>(image))));
}

// The text is taken by value because the routine outlives the caller's string. Waiting notices
// poll notifyShowing each frame; the first to find it clear sets it again before its next wait, so
// the others keep waiting.
engine::Routine MessageUIForm::NotifyRoutine(std::string notify, engine::Ref<engine::Sprite> image) {
  while (notifyShowing) co_await engine::NextFrame();
  engine::Template* prefab = notifyPrefab.get();
  engine::Object* copy = prefab ? engine::Instantiate(*prefab, &transform()) : nullptr;
  NotifyUI* notice = copy ? copy->GetComponent<NotifyUI>() : nullptr;
  if (copy && !notice) {
    engine::LogWarning("message panel: the notice template has no NotifyUI");
    engine::world().Destroy(copy);
  } else if (notice) {
    if (engine::RectTransform* rt = notice->rectTransform(); rt && notifySpawnPos.get())
      rt->SetAnchoredPosition(notifySpawnPos->anchoredPosition());
    // Made transparent before the content is set and the fade starts, so the notice does not flash
    // at full opacity.
    notice->ResetNotify();
    notice->UpdateNotify(notify, image.get());
    engine::Report("notice", notify);
    notice->TweenToFade(1.0f, fadeSpeed);
    if (engine::RectTransform* target = notifyTargetPos.get()) {
      engine::Ref<MessageUIForm> self(this);
      engine::Ref<NotifyUI> shown(notice);
      // The callback holds engine references to the panel and the notice, and checks the panel
      // when the slide ends, as the scene may have gone by then.
      notice->TweenToAnchoredPos(target->anchoredPosition(), tweenSpeed, [self, shown] {
        if (MessageUIForm* panel = self.get()) panel->StartRoutine(panel->HideNotify(shown));
      });
    }
    notifyShowing = true;
  }
  co_await engine::NextFrame();
}

engine::Routine MessageUIForm::HideNotify(engine::Ref<NotifyUI> notice) {
  co_await engine::WaitSeconds(showTime);
  // Cleared before the slide back, so the next notice may come in while this one is leaving.
  notifyShowing = false;
  NotifyUI* n = notice.get();
  engine::RectTransform* home = notifySpawnPos.get();
  if (!n || !home) co_return;
  // The notice is destroyed when the slide back ends, and the reference is checked in case
  // something else removed it first.
  n->TweenToAnchoredPos(home->anchoredPosition(), tweenSpeed, [notice] {
    if (NotifyUI* gone = notice.get()) engine::world().Destroy(&gone->object());
  });
}

void MessageUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("msgText", msgText);
  a("messagePanelCanvasGroup", messagePanelCanvasGroup);
  a("notifyPrefab", notifyPrefab);
  a("notifySpawnPos", notifySpawnPos);
  a("notifyTargetPos", notifyTargetPos);
  a("fadeSpeed", fadeSpeed);
  a("tweenSpeed", tweenSpeed);
  a("showTime", showTime);
  a("notifyShowing", notifyShowing);
}
