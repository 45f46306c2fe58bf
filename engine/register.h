// Makes the engine's own types known to content by name.
#pragma once

namespace engine {
// Also installs the current world's media loaders: call it once per world.
void RegisterEngineTypes();
}  // namespace engine
