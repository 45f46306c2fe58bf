// The save slots: kept in the save store, opened by loading their scene, restored on entering play.
#pragma once

#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/progress/Progress.h"
#include "framework/progress/SaveSlots.h"

class ProgressManager : public Singleton<ProgressManager>, public SaveSlots {
 public:
  using Singleton<ProgressManager>::Instance;  // the manager itself, not the screens' view of it

  // Shown once a run when the store does not keep what the game saves.
  static constexpr const char* kSaveFailedMessage =
      "<color=red><b>进度无法保存</b></color>\n存档位置无法写入，本次游戏的进度不会被保留。";

  Progress currentProgress;            // the slot chosen by the last OpenProgress
  std::vector<Progress> SaveProgress;  // every slot, in slot order
  int MaxProgressCount = 1;            // slots the player may use
  bool ProgressOpened = false;         // a slot was opened and waits to be restored

  // Start-up: loads "Progress" and "MaxProgressCount", then fires ProgressManagerInitSuccessEventArgs
  // (always). From here on the player is told, once a run, when the store does not keep a save.
  void InitProgressData();
  // On entering play: shows the notice of a save that failed before, when it is not shown yet (the
  // message panel lives in the game scene).
  void TellSaveFailure();
  // Stores `progress` at `index`: replaces a listed slot, or appends unless an equal one is listed. An index
  // outside 0 .. MaxProgressCount-1 is refused silently and nothing is saved. True only when the store kept
  // the slot list; otherwise the list is left as it was, so what is listed is what the next launch finds.
  bool KeepProgress(const Progress& progress, int index) override;
  // Chooses the first slot of exactly that name (an empty record when none) and opens it.
  void OpenProgress(const std::string& progressName);
  // Opens this slot record (a load row opens its own, since slots may share a name): fires
  // ProgressOpenEventArgs and changes to ChangeSceneProcedure with a new owner holding only the slot's scene.
  // A slot of a scene the build lacks, or (when it is of the running scene) one naming what the scene's
  // registry lacks, is refused: the player is told, and the running game goes on untouched.
  void OpenProgress(const Progress& slot) override;
  // Restores currentProgress into the running game (called on entering play after an opening). False when
  // the slot was refused (the player is told): nothing of it is restored and the caller starts the scene
  // afresh.
  bool OpenCurrentProgress();
  // Why the running scene cannot take `slot` back; empty when it can.
  std::string CheckProgress(const Progress& slot) const;
  // One more usable slot, saved at once.
  void AddMaxProgressCount();
  // Whether the store holds "Progress".
  bool HasProgressData() const;
  // Writes the slot list and the usable count; true only when both were kept.
  bool SaveProgressData();

  const std::vector<Progress>& Slots() const override { return SaveProgress; }
  int MaxSlots() const override { return MaxProgressCount; }
  bool SlotOpened() const override { return ProgressOpened; }

 private:
  void Refuse(const Progress& slot, const std::string& why) const;
  void OnSaveFailed(const std::string& key);
  bool saveFailureTold_ = false;
  bool saveFailurePending_ = false;
};
