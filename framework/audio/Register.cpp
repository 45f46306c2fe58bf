/*
 * Registers the engine's audio types, then the framework's two.
 */
#include "framework/audio/Register.h"

#include "engine/audio/source.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/SoundConfig.h"

void RegisterAudioTypes() {
  // Without the qualifier this would call the enclosing function endlessly.
  engine::RegisterAudioTypes();
  engine::Types::Register<AudioComponent>();
  engine::Types::Register<SoundConfig>();
}
