/*
 * Applies the background setting once in Start and again on each change event from the framework's
 * bus. Start and the event handler both go through SetChildrenActive, and OnDestroy takes back the
 * subscription that Start made.
 */
#include "world/view/BackgroundController.h"

#include "framework/base/GameEntry.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingManager.h"

void BackgroundController::Start() {
  // Without the framework (a scene started on its own) there are no settings to follow.
  if (!GameEntry::Save()) object().SetActive(false);
  SetChildrenActive(SettingManager::Instance()->setting.useBackground);
  if (EventComponent* bus = GameEntry::Event()) {
    bus->Subscription<UseBackgroundSettingChangedEventArgs>(
        {this, &BackgroundController::OnUseBackgroundSettingChangedHandler});
    subscribed_ = true;
  }
}

void BackgroundController::OnDestroy() {
  // The flag is set only once Start has found a bus, so an object that never subscribed removes
  // nothing.
  if (!subscribed_) return;
  if (EventComponent* bus = GameEntry::Event())
    bus->UnSubscription<UseBackgroundSettingChangedEventArgs>(
        {this, &BackgroundController::OnUseBackgroundSettingChangedHandler});
}

void BackgroundController::OnUseBackgroundSettingChangedHandler(EventArgs& args) {
  // The cast relies on this handler being subscribed for that one event type only.
  SetChildrenActive(static_cast<UseBackgroundSettingChangedEventArgs&>(args).value);
}

void BackgroundController::SetChildrenActive(bool value) {
  BackgroundController* live = world().FindFirst<BackgroundController>();
  if (!live) return;
  if (engine::Object* shown = live->background.get()) shown->SetActive(value);
}

void BackgroundController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("background", background);
}
