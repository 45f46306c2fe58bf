// Makes the engine's own types known to content by name.
#pragma once

namespace engine {
void RegisterEngineTypes();
}
