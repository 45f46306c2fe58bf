// What a camera draws from and how: view, projection, viewport, target; the ray and projection math.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/enum_values.h"
#include "engine/render/handles.h"
#include "engine/render/ray.h"

namespace engine {

// What a camera clears in its viewport before drawing.
enum class CameraClear { Color = 0, Depth = 1, Nothing = 2 };
ENGINE_ENUM_VALUES(CameraClear, Color, Depth, Nothing)

// Left-handed like the scene: x right, y up, z forward. Viewport coordinates run from (0, 0) at the
// bottom-left of the camera's rectangle to (1, 1) at its top-right; screen points are pixels of the
// target, from its bottom-left corner.
struct CameraParams {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the target
  CameraClear clear = CameraClear::Color;
  glm::vec4 background{0.19f, 0.3f, 0.47f, 1.0f};
  RenderTarget target;  // none: the screen

  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // The viewport rectangle in pixels of a target of `targetSize`: x, y, width, height.
  glm::ivec4 PixelRect(glm::ivec2 targetSize) const;
  float Aspect(glm::ivec2 targetSize) const;

  Ray ViewportPointToRay(glm::vec2 viewportPoint, glm::ivec2 targetSize) const;
  Ray ScreenPointToRay(glm::vec2 screenPoint, glm::ivec2 targetSize) const;
  // x, y in viewport coordinates; z is the distance in front of the camera along its forward axis.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, glm::ivec2 targetSize) const;
  // x, y in target pixels; z as above.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 targetSize) const;
  glm::vec2 ScreenToViewportPoint(glm::vec2 screenPoint, glm::ivec2 targetSize) const;
};

}  // namespace engine
