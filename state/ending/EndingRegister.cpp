/*
 * Registers the ending asset type and its method for binding by name.
 */
#include "state/ending/EndingRegister.h"

#include "state/ending/Ending.h"

void RegisterEndingTypes() {
  engine::Types::Register<EndingConfig>();
  engine::Types::Method<EndingConfig>("CompleteThisEnding", &EndingConfig::CompleteThisEnding);
}
