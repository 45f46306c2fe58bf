// What the save and load screens ask of the save slots. The game flow's slot manager answers: it
// opens a slot by changing the procedure, which the screens' layer cannot see.
#pragma once

#include <vector>

#include "framework/progress/Progress.h"

class SaveSlots {
 public:
  // Every slot, in slot order.
  virtual const std::vector<Progress>& Slots() const = 0;
  // Slots the player may use.
  virtual int MaxSlots() const = 0;
  // A slot was opened and waits to be restored.
  virtual bool SlotOpened() const = 0;
  virtual bool KeepProgress(const Progress& progress, int index) = 0;
  virtual void OpenProgress(const Progress& slot) = 0;

  // How the slots are found (made on first use); set where the game's types are registered.
  using Finder = SaveSlots* (*)();
  static void SetFinder(Finder find);
  // The game's slots. Throws std::logic_error when no finder is set.
  static SaveSlots* Instance();

 protected:
  ~SaveSlots() = default;
};
