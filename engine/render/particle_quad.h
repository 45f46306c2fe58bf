// One particle as the renderer draws it: a square facing the camera.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_values.h"

namespace engine {

// Additive brightens what lies behind (flashes, sparks); alpha covers it (smoke, dust).
enum class ParticleBlend { Alpha = 0, Additive = 1 };
ENGINE_ENUM_VALUES(ParticleBlend, Alpha, Additive)

struct ParticleQuad {
  glm::vec3 position{0.0f};  // world space, the middle of the square
  float size = 0.1f;         // the side, world units
  glm::vec4 color{1.0f};
};

}  // namespace engine
