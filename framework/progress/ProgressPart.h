// One saved subsystem's share of a save slot, and the game's ordered list of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/progress/Progress.h"

// Each subsystem that a slot keeps writes and reads its own fields of the slot, so the slot manager
// never reaches into another subsystem's state.
class ProgressPart {
 public:
  virtual ~ProgressPart() = default;

  // What the part keeps, for log lines ("inventory", "story", ...).
  virtual std::string_view Name() const = 0;
  // Writes this subsystem's share of the running game into `slot`.
  virtual void Capture(Progress& slot) const = 0;
  // Why the running scene cannot take this share of `slot` back (a record names what the scene does not
  // list); empty when it can. Changes nothing.
  virtual std::string Check(const Progress& slot) const {
    (void)slot;
    return {};
  }
  // Puts this share of `slot` back into the running game; only called once every part's check passed.
  virtual void Restore(const Progress& slot) = 0;
};

// The parts in the order they are captured, checked and restored (the story last: it shows the node,
// whose texts and options read the restored state). The game sets the list once, where its types are
// registered.
class ProgressParts {
 public:
  static void Set(std::vector<std::unique_ptr<ProgressPart>> parts);
  static const std::vector<std::unique_ptr<ProgressPart>>& All();

  // Every part's capture, in order.
  static void CaptureAll(Progress& slot);
  // The first part's reason to refuse `slot`, prefixed with the part's name; empty when every part takes it.
  static std::string CheckAll(const Progress& slot);
  // Every part's restore, in order.
  static void RestoreAll(const Progress& slot);
};
