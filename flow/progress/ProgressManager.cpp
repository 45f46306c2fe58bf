/*
 * Keeps the save slots in memory and in the save store, and carries a slot from being chosen to
 * being restored. OpenProgress remembers the chosen slot, raises ProgressOpened and starts a scene
 * change; OpenCurrentProgress later clears that flag and restores the slot into the scene that was
 * loaded. Both run checks before they change the game, and a refusal goes to the log and to the
 * player. Failed saves take a separate path: OnSaveFailed notes the first one, and TellSaveFailure
 * shows the notice once the game is in play.
 */
#include "flow/progress/ProgressManager.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/progress/ProgressPart.h"
#include "framework/save/SaveComponent.h"
#include "framework/scene/SceneComponent.h"
#include "state/message/MessageSystem.h"

namespace {

using Keys = Constant::SaveDataConstant;

// After the framework's one-frame wait, as the loaded message is.
void PushAfterAFrame(const std::string& message) {
  // The wait needs some component to run on, and either of these two will do. With neither, the
  // message is pushed at once rather than lost. The lambda holds its own copy of the text because
  // the caller's string may be gone a frame later.
  ComponentBase* waiter = GameEntry::Procedure();
  if (!waiter) waiter = GameEntry::Event();
  if (waiter)
    waiter->WaitFrameToInvoke([message] { MessageSystem::PushMessage(message); }, 1);
  else
    MessageSystem::PushMessage(message);
}

}  // namespace

// Must run before the slots are used: until then the list is empty and the usable count is 1. The
// failure handler is attached before anything is loaded or saved, so a failing write further down
// is noticed too.
void ProgressManager::InitProgressData() {
  if (SaveComponent* save = GameEntry::Save()) {
    const SaveComponent::FailureHandler told{this, &ProgressManager::OnSaveFailed};
    // Removing the handler first keeps a repeated start-up from attaching it twice.
    save->OnSaveFailed.Remove(told);
    save->OnSaveFailed.Add(told);
    if (save->HasKey(Keys::ProgressKey)) {
      SaveProgress = save->Load<std::vector<Progress>>(Keys::ProgressKey);
      // A store with slots but no count gets the current count written, 1 by default, so the next
      // check finds a value to read.
      if (!save->HasKey(Keys::MaxProgressCountKey)) save->Save(Keys::MaxProgressCountKey, MaxProgressCount);
    }
    if (save->HasKey(Keys::MaxProgressCountKey))
      MaxProgressCount = save->Load<int>(Keys::MaxProgressCountKey);
    // A save before start-up (the launch count) may have failed already.
    if (save->HasFailedSave()) OnSaveFailed(save->LastFailedKey());
  } else {
    engine::LogWarning("save slots: no save store; the slots start empty");
  }
  // Fired with or without a save store, so whoever waits for this part of start-up is not left
  // waiting.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(ProgressManagerInitSuccessEventArgs());
}

// The first failure sets both flags. saveFailureTold_ stays set, so later failures return at once;
// saveFailurePending_ lasts until the notice is shown. A save failing in a menu therefore waits
// for play, while one failing during play is told straight away.
void ProgressManager::OnSaveFailed(const std::string& key) {
  if (saveFailureTold_) return;
  saveFailureTold_ = true;
  saveFailurePending_ = true;
  engine::LogWarning("save: the store did not keep '" + key +
                     "'; the player is told that progress is not kept");
  ProcedureComponent* machine = GameEntry::Procedure();
  if (machine && engine::Cast<GameLogicProcedure>(machine->CurrentProcedure())) TellSaveFailure();
}

// Clearing the flag before pushing makes further calls do nothing, so it can be called on every
// entry into play.
void ProgressManager::TellSaveFailure() {
  if (!saveFailurePending_) return;
  saveFailurePending_ = false;
  PushAfterAFrame(kSaveFailedMessage);
}

// The index picks a slot only while it lies inside the list. With 2 slots listed and
// MaxProgressCount 5, index 1 replaces the second slot, while index 4 appends the record as the
// third, not the fifth.
bool ProgressManager::KeepProgress(const Progress& progress, int index) {
  // A negative index would reach outside the list; it is refused like one past the usable count.
  if (index < 0 || index >= MaxProgressCount) return false;
  // The old list is kept whole because the save below writes SaveProgress itself, so the change
  // has to be made before it is known to be stored.
  std::vector<Progress> before = SaveProgress;
  if (size_t(index) < SaveProgress.size()) {
    SaveProgress[size_t(index)] = progress;
  } else {
    bool listed = false;
    for (const Progress& p : SaveProgress) listed = listed || p == progress;
    // When an equal record is listed already, the list stays as it is but is still saved, and the
    // result tells whether that save worked.
    if (!listed) SaveProgress.push_back(progress);
  }
  if (SaveProgressData()) return true;
  SaveProgress = std::move(before);
  return false;
}

void ProgressManager::AddMaxProgressCount() {
  // Raised in memory first: the player has the new slot for this run even when the store is absent
  // or fails.
  ++MaxProgressCount;
  SaveComponent* save = GameEntry::Save();
  if (!save)
    engine::LogWarning("save slots: no save store; the usable count is not saved");
  else if (!save->Save(Keys::MaxProgressCountKey, MaxProgressCount))
    engine::LogWarning("save slots: the usable count was not stored; it holds for this run only");
}

bool ProgressManager::HasProgressData() const {
  SaveComponent* save = GameEntry::Save();
  return save && save->HasKey(Keys::ProgressKey);
}

bool ProgressManager::SaveProgressData() {
  SaveComponent* save = GameEntry::Save();
  if (!save) {
    engine::LogWarning("save slots: no save store; the slots are not saved");
    return false;
  }
  // Both writes are made before either result is looked at, so a failed slot list does not keep
  // the count from being written.
  const bool slots = save->Save(Keys::ProgressKey, SaveProgress);
  const bool count = save->Save(Keys::MaxProgressCountKey, MaxProgressCount);
  if (!slots) engine::LogWarning("save slots: the slot list was not stored");
  if (!count) engine::LogWarning("save slots: the usable count was not stored");
  return slots && count;
}

void ProgressManager::OpenProgress(const std::string& progressName) {
  for (const Progress& p : SaveProgress)
    if (p.progressName == progressName) return OpenProgress(p);
  // An unknown name goes on with a default record, which meets the same checks as a listed slot.
  OpenProgress(Progress{});
}

std::string ProgressManager::CheckProgress(const Progress& slot) const {
  return ProgressParts::CheckAll(slot);
}

// Changes no state, so each caller decides what a refusal leaves behind.
void ProgressManager::Refuse(const Progress& slot, const std::string& why) const {
  engine::LogWarning("save slots: the slot '" + slot.progressName + "' is not loaded: " + why);
  PushAfterAFrame("进度<color=red><b>" + slot.progressName + "</b></color>\n无法加载");
}

void ProgressManager::OpenProgress(const Progress& slot) {
  // Refused while the player is still where they were: the scene change would release the game first.
  if (SceneComponent* scenes = GameEntry::Scene(); scenes && !scenes->HasScene(slot.sceneName))
    return Refuse(slot, "the build has no scene '" + slot.sceneName + "'");
  // CheckProgress judges a slot against the running scene, so it can be asked here only when the
  // slot belongs to that scene. For another scene the check waits until OpenCurrentProgress, after
  // the load.
  const engine::Scene* active = engine::world().activeScene();
  if (active && active->name() == slot.sceneName)
    if (std::string why = CheckProgress(slot); !why.empty()) return Refuse(slot, why);

  // The flag and the copy are set before the event and the scene change, so listeners and the next
  // procedure already find the chosen slot.
  ProgressOpened = true;
  currentProgress = slot;  // a copy: the list may change while the scene loads
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(ProgressOpenEventArgs());

  // Only the scene: the forms and the music are released on the way.
  auto owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, currentProgress.sceneName);
  if (ProcedureComponent* machine = GameEntry::Procedure())
    machine->ChangeProcedure<ChangeSceneProcedure>(owner);
  else
    engine::LogWarning("save slots: no procedure component; the slot's scene is not loaded");
}

bool ProgressManager::OpenCurrentProgress() {
  // Cleared before the check, so a refused slot does not stay marked as waiting.
  ProgressOpened = false;
  // Checked before anything changes: a slot is restored whole or not at all.
  if (std::string why = CheckProgress(currentProgress); !why.empty()) {
    Refuse(currentProgress, why);
    return false;
  }
  ProgressParts::RestoreAll(currentProgress);
  PushAfterAFrame("进度<color=red><b>" + currentProgress.progressName + "</b></color>\n加载成功");
  return true;
}
