/*
 * Puts the sound components into the engine's type registry, the general sound player and the two
 * music players included.
 */
#include "world/sound/Register.h"

#include "engine/core/type.h"
#include "world/sound/BackgroundMusicPlayer.h"
#include "world/sound/CharacterMovementSounder.h"
#include "world/sound/CollisionSounder.h"
#include "world/sound/FootStepSounder.h"
#include "world/sound/Sounder.h"

void RegisterWorldSoundTypes() {
  engine::Types::Register<FootStepSounder>();
  engine::Types::Register<CollisionSounder>();
  engine::Types::Register<CharacterMovementSounder>();
  engine::Types::Register<Sounder>();
  // Bound by name as well, so that designer-wired events can call it with a clip.
  engine::Types::Method("PlaySound", &Sounder::PlaySound);
  engine::Types::Register<BackgroundMusicPlayer>();
  engine::Types::Register<RandomBackgroundMusicPlayer>();
}
