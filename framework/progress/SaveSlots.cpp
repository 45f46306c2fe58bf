/*
 * Stores one finder function and calls it on each Instance call, so no pointer to the slots is
 * cached here.
 */
#include "framework/progress/SaveSlots.h"

#include <stdexcept>

namespace {

SaveSlots::Finder& CurrentFinder() {
  static SaveSlots::Finder find = nullptr;
  return find;
}

}  // namespace

void SaveSlots::SetFinder(Finder find) { CurrentFinder() = find; }

SaveSlots* SaveSlots::Instance() {
  if (!CurrentFinder()) throw std::logic_error("no save slots: the game's types are not registered");
  return CurrentFinder()();
}
