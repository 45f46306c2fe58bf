/*
 * Picks by the stored launch count what the player sees first, then moves on to the
 * initialization. Entry subscribes to the end of the guide or of the launch video before it opens
 * the matching form. The end of the video raises and stores the count, and two counts leave the
 * usual path: one quits the game, the other shows a flashback first.
 */
#include "flow/procedure/SplashProcedure.h"

#include "engine/core/log.h"
#include "flow/procedure/InitializationProcedure.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingManager.h"
#include "framework/ui/UIComponent.h"
#include "interface/flow/GuidUIForm.h"

namespace {
using Keys = Constant::SaveDataConstant;
using Forms = Constant::UIConstant;
}  // namespace

void SplashProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given ? given : std::make_shared<ProcedureOwner>();
  // Stays 0 without a save component or a stored key, which is treated as a first launch.
  int count = 0;
  SaveComponent* save = GameEntry::Save();
  if (save && save->HasKey(Keys::LaunchGameCountKey)) {
    count = save->Load<int>(Keys::LaunchGameCountKey);
    SettingManager::Instance()->LaunchGameCount = count;
  }
  EventComponent* bus = GameEntry::Event();
  UIComponent* ui = GameEntry::UI();
  // Were there three pages, counts 0 to 2 would open the guide and 3 would go on to the video.
  if (count < GuidUIForm::ContentCount()) {
    // The guide itself stores the next count and quits after every page but its last.
    if (bus) bus->Subscription<GuidCompletedEventArgs>(EventHandler{this, &SplashProcedure::OnGuidCompleted});
    if (ui) ui->OpenUIForm(Forms::GuidMenuKey);
    return;
  }
  if (bus)
    bus->Subscription<LaunchVideoCompletedEventArgs>(
        EventHandler{this, &SplashProcedure::OnLaunchVideoCompleted});
  if (!ui) return;
  ui->OpenUIForm(Forms::LaunchMenuKey);
}

void SplashProcedure::OnGuidCompleted(EventArgs&) { ChangeProcedure<InitializationProcedure>(owner); }

void SplashProcedure::OnLaunchVideoCompleted(EventArgs&) {
  SettingManager* settings = SettingManager::Instance();
  // The choices below use the value before the increment: loaded as 9, the count is stored as 10
  // and the game quits; the next launch loads 10, stores 11 and shows the flashback.
  const int previous = settings->LaunchGameCount;
  settings->LaunchGameCount = previous + 1;
  // A failed write is only logged; the launch goes on with the raised count in memory.
  if (SaveComponent* save = GameEntry::Save(); save && !save->Save(Keys::LaunchGameCountKey, previous + 1))
    engine::LogWarning("launch: the launch count was not stored");
  if (previous == 10) {
    if (EventComponent* bus = GameEntry::Event())
      bus->Subscription<EasterEggs_FlashBackingCompleteEventArgs>(
          EventHandler{this, &SplashProcedure::OnFlashBackingComplete});
    if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Forms::EasterEggs_FlashBackingMenuKey);
    return;
  }
  if (previous == 9) {
    GameManager::Instance()->ForceQuitGame();
    return;
  }
  if (ProcedureComponent* machine = GameEntry::Procedure()) {
    // The callback runs a frame later, outside this handler, so it tests the reference again
    // instead of relying on a bare this.
    engine::Ref<SplashProcedure> self(this);
    machine->WaitFrameToInvoke(
        [self] {
          if (SplashProcedure* splash = self.get())
            splash->ChangeProcedure<InitializationProcedure>(splash->owner);
        },
        1);
  }
}

void SplashProcedure::OnFlashBackingComplete(EventArgs&) {
  ChangeProcedure<InitializationProcedure>(owner);
  // Taken off here because OnLeave removes only the video's handler.
  if (EventComponent* bus = GameEntry::Event())
    bus->UnSubscription<EasterEggs_FlashBackingCompleteEventArgs>(
        EventHandler{this, &SplashProcedure::OnFlashBackingComplete});
}

void SplashProcedure::OnLeave(const ProcedureOwnerPtr&) {
  if (EventComponent* bus = GameEntry::Event())
    bus->UnSubscription<LaunchVideoCompletedEventArgs>(
        EventHandler{this, &SplashProcedure::OnLaunchVideoCompleted});
}
