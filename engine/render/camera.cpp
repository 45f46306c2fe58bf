/*
 * Turns a camera's pose, lens and viewport fractions into matrices, and with them carries points
 * between world space, viewport coordinates and target pixels. PixelRect is the base of it: Aspect
 * divides its rounded sizes, and both the ray and the point conversions build their projection
 * from that aspect. Nothing is cached, so a changed field counts from the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraParams::ViewMatrix() const {
  // Normalizing first keeps a quaternion that has drifted from unit length from adding scale to
  // the view.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
  return glm::inverse(world);
}

glm::mat4 CameraParams::ProjectionMatrix(float aspect) const {
  // Written as a negated test so that NaN, which fails every comparison, also becomes 1.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  float nearZ = nearClip;
  float farZ = farClip > nearZ ? farClip : nearZ + 0.01f;
  if (orthographic) {
    float h = orthographicSize;
    float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
  }
  // A perspective needs a near plane in front of the eye. The far plane is then checked again:
  // clips of -1 and -0.5 end as 0.01 and 0.02.
  if (nearZ <= 0.0f) nearZ = 0.01f;
  float fov = std::clamp(fieldOfView, 0.00001f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearZ, std::max(farZ, nearZ + 0.01f));
}

glm::ivec4 CameraParams::PixelRect(glm::ivec2 targetSize) const {
  // Clamped to the target, as a rectangle hanging off the edge is cut there.
  float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f),
        y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
  // Edges are rounded, not sizes, so neighbours meet without a gap: two halves of a 101-pixel
  // target get 51 and 50 pixels.
  int px0 = int(std::lround(x0 * float(targetSize.x))), py0 = int(std::lround(y0 * float(targetSize.y)));
  int px1 = int(std::lround(x1 * float(targetSize.x))), py1 = int(std::lround(y1 * float(targetSize.y)));
  return {px0, py0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
}

float CameraParams::Aspect(glm::ivec2 targetSize) const {
  glm::ivec4 r = PixelRect(targetSize);
  if (r.z <= 0 || r.w <= 0) return 1.0f;
  return float(r.z) / float(r.w);
}

Ray CameraParams::ViewportPointToRay(glm::vec2 p, glm::ivec2 targetSize) const {
  glm::mat4 inv = glm::inverse(ProjectionMatrix(Aspect(targetSize)) * ViewMatrix());
  glm::vec2 ndc = p * 2.0f - 1.0f;
  // Depth -1 is the near plane and 1 the far plane, matching the NO projections above.
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  Ray ray;
  ray.origin = a;
  glm::vec3 d = b - a;
  float len = glm::length(d);
  ray.direction = len > 0.0f ? d / len : forward();
  return ray;
}

glm::vec2 CameraParams::ScreenToViewportPoint(glm::vec2 s, glm::ivec2 targetSize) const {
  glm::ivec4 r = PixelRect(targetSize);
  if (r.z <= 0 || r.w <= 0) return {0.0f, 0.0f};
  return {(s.x - float(r.x)) / float(r.z), (s.y - float(r.y)) / float(r.w)};
}

Ray CameraParams::ScreenPointToRay(glm::vec2 s, glm::ivec2 targetSize) const {
  return ViewportPointToRay(ScreenToViewportPoint(s, targetSize), targetSize);
}

glm::vec3 CameraParams::WorldToViewportPoint(const glm::vec3& world, glm::ivec2 targetSize) const {
  glm::mat4 view = ViewMatrix();
  glm::vec4 eye = view * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix(Aspect(targetSize)) * eye;
  // In perspective, w is zero in the plane of the eye; such a point lands at the viewport's
  // centre.
  glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
  return {ndc * 0.5f + 0.5f, eye.z};
}

glm::vec3 CameraParams::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 targetSize) const {
  glm::vec3 v = WorldToViewportPoint(world, targetSize);
  glm::ivec4 r = PixelRect(targetSize);
  return {float(r.x) + v.x * float(r.z), float(r.y) + v.y * float(r.w), v.z};
}

}  // namespace engine
