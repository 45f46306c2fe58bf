/*
 * Keeps the pair of finder functions in a function-local static, so both lookups give null until
 * SetFinders has run.
 */
#include "framework/services/Adverts.h"

namespace {

Adverts::Finders& CurrentFinders() {
  static Adverts::Finders finders;
  return finders;
}

}  // namespace

void Adverts::SetFinders(Finders finders) { CurrentFinders() = finders; }

Adverts* Adverts::Instance() { return CurrentFinders().instance ? CurrentFinders().instance() : nullptr; }

Adverts* Adverts::Existing() { return CurrentFinders().existing ? CurrentFinders().existing() : nullptr; }
