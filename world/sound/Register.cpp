#include "world/sound/Register.h"

#include "engine/core/type.h"
#include "world/sound/CharacterMovementSounder.h"
#include "world/sound/CollisionSounder.h"
#include "world/sound/FootStepSounder.h"

void RegisterWorldSoundTypes() {
  engine::Types::Register<FootStepSounder>();
  engine::Types::Register<CollisionSounder>();
  engine::Types::Register<CharacterMovementSounder>();
}
