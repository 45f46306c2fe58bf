// Makes the physics components known to content by name.
#pragma once

namespace engine {
void RegisterPhysicsTypes();
}
