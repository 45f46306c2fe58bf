/*
 * Reads and writes the sound set reference along with the base component's fields.
 */
#include "world/sound/FootStepSounder.h"

#include "engine/data/archive.h"

void FootStepSounder::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("soundConfig", soundConfig);
}
