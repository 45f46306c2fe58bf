// The save slots: kept in the save store, opened by loading their scene, restored on entering play.
#pragma once

#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/progress/Progress.h"

class ProgressManager : public Singleton<ProgressManager> {
 public:
  Progress currentProgress;           // the slot chosen by the last OpenProgress
  std::vector<Progress> SaveProgress;  // every slot, in slot order
  int MaxProgressCount = 1;           // slots the player may use
  bool ProgressOpened = false;        // a slot was opened and waits to be restored

  // Start-up: loads "Progress" and "MaxProgressCount", then fires ProgressManagerInitSuccessEventArgs (always).
  void InitProgressData();
  // Stores `progress` at `index`: replaces a listed slot, or appends unless an equal one is listed. An index
  // outside 0 .. MaxProgressCount-1 is refused silently and nothing is saved.
  void KeepProgress(const Progress& progress, int index);
  // Chooses the first slot of exactly that name (an empty record when none), fires ProgressOpenEventArgs and
  // changes to ChangeSceneProcedure with a new owner holding only the slot's scene.
  void OpenProgress(const std::string& progressName);
  // Opens this slot record (a load row opens its own, since slots may share a name).
  void OpenProgress(const Progress& slot);
  // Restores currentProgress into the running game (called on entering play after an opening).
  void OpenCurrentProgress();
  // One more usable slot, saved at once.
  void AddMaxProgressCount();
  // Whether the store holds "Progress".
  bool HasProgressData() const;
  // Writes the slot list and the usable count.
  void SaveProgressData();

 private:
  void RestoreItems() const;
  void RestoreCharacteristics() const;
  void RestoreMissions() const;
  void RestoreStory() const;
};
