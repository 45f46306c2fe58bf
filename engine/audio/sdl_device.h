// The desktop device: SDL2_mixer output channels driven by the voices' clocks.
#pragma once

#include <memory>

#include "engine/audio/device.h"

namespace engine {

// Opens the system's audio output; nothing and a log line when there is none (the caller then goes silent).
// Only one can be open at a time.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

}  // namespace engine
