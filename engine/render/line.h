// Line strips drawn as flat ribbons that turn to face the viewer.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace engine {

// Two vertices per point, `width` world units apart, across the strip and across the camera's
// line of sight to that point; two triangles per segment. Fewer than two points give an empty mesh.
MeshData BuildLineRibbon(std::span<const glm::vec3> points, float width, const CameraParams& camera);

}  // namespace engine
