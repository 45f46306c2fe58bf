/*
 * Holds one ordered list of parts for the whole process and runs each bulk operation over it from
 * front to back.
 */
#include "framework/progress/ProgressPart.h"

namespace {

std::vector<std::unique_ptr<ProgressPart>>& List() {
  static std::vector<std::unique_ptr<ProgressPart>> parts;
  return parts;
}

}  // namespace

void ProgressParts::Set(std::vector<std::unique_ptr<ProgressPart>> parts) { List() = std::move(parts); }

const std::vector<std::unique_ptr<ProgressPart>>& ProgressParts::All() { return List(); }

void ProgressParts::CaptureAll(Progress& slot) {
  for (const auto& part : List()) part->Capture(slot);
}

// Stops at the first refusal, so later parts are not asked; an empty list accepts every slot.
std::string ProgressParts::CheckAll(const Progress& slot) {
  for (const auto& part : List())
    if (std::string why = part->Check(slot); !why.empty()) return std::string(part->Name()) + ": " + why;
  return {};
}

void ProgressParts::RestoreAll(const Progress& slot) {
  for (const auto& part : List()) part->Restore(slot);
}
