// Small 3D math the world code needs beside glm: damped smoothing, length-keeping slerp, planes,
// look rotations and the content's Euler convention.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>

namespace engine {

// Critically damped approach of `current` toward `target`; `velocity` carries the state between
// calls. The smoothing time has a floor of 0.0001 s, so a time of 0 still converges without
// dividing by zero; the result never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 0.02f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 0.02f);

// Spherical interpolation of directions whose length moves linearly from |a| to |b|; t is clamped to [0, 1].
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t);

// The plane of points p with dot(normal, p) + distance = 0.
struct Plane {
  glm::vec3 normal{0, 1, 0};
  float distance = 0.0f;
  Plane() = default;
  Plane(const glm::vec3& n, const glm::vec3& point);
  float SignedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
  // How far along the ray (direction need not be unit) it meets the plane, in units of the
  // normalised direction; nothing when it runs parallel or the plane lies behind.
  std::optional<float> Raycast(const glm::vec3& origin, const glm::vec3& direction) const;
};

// The rotation that turns +z to `forward` with +y as close to `up` as it can be; identity for a
// zero forward. When forward and up are parallel another up is taken, so the answer is always a rotation.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// Euler angles in degrees, applied z, then x, then y: the convention content is authored in.
glm::quat EulerToQuat(const glm::vec3& degrees);
// The angles back, each in [0, 360). At a pitch of +-90 degrees yaw and roll are one freedom:
// the roll is read as 0, so a pure pitch reads back a yaw of 0 (the look would spin otherwise).
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
