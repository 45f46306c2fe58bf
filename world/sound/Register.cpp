#include "world/sound/Register.h"

#include "engine/core/type.h"
#include "world/sound/FootStepSounder.h"

void RegisterWorldSoundTypes() { engine::Types::Register<FootStepSounder>(); }
