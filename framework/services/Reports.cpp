/*
 * Forwards each lookup to one process-wide finder function, giving null until one is set.
 */
#include "framework/services/Reports.h"

namespace {

Reports::Finder& CurrentFinder() {
  static Reports::Finder find = nullptr;
  return find;
}

}  // namespace

void Reports::SetFinder(Finder find) { CurrentFinder() = find; }

Reports* Reports::Instance() { return CurrentFinder() ? CurrentFinder()() : nullptr; }
