/*
 * Eases values toward a target, blends vectors, intersects rays with a plane and converts between
 * directions, Euler angles and quaternions. The functions keep no state of their own: SmoothDamp's
 * velocity lives with the caller, who passes it back on the next call. EulerToQuat and QuatToEuler
 * assume the same rotation order and must change together.
 */
#include "engine/math/math3d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinSmoothTime = 0.0001f;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  glm::vec3 v(velocity, 0, 0);
  float out = SmoothDamp(glm::vec3(current, 0, 0), glm::vec3(target, 0, 0), v, smoothTime, maxSpeed, dt).x;
  velocity = v.x;
  return out;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt) {
  if (!(dt > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, std::isnan(smoothTime) ? kMinSmoothTime : smoothTime);
  // The spring's exact response approximated by a rational fit of exp(-omega dt).
  float omega = 2.0f / smoothTime;
  // Starting at rest at 0 with target 10, smoothTime 1 and dt 0.1, x is 0.2 and decay about 0.819,
  // so the result is about 0.17 and the new velocity about 3.28.
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  // Limits the gap the spring sees: with maxSpeed 10 and smoothTime 0.5 it pulls as if the target
  // were at most 5 away. An infinite maxSpeed skips the limit.
  float maxChange = maxSpeed * smoothTime;
  if (std::isfinite(maxChange)) {
    float len = glm::length(change);
    if (len > maxChange && len > 0) change *= maxChange / len;
  }
  glm::vec3 goal = current - change;
  glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 out = goal + (change + temp) * decay;
  // Never past the target.
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

// Direction and length are blended separately: halfway from (2, 0, 0) to (0, 4, 0) the direction
// has turned 45 degrees and the length is 3.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
  t = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return a + (b - a) * t;  // no direction to turn from or to
  glm::vec3 ua = a / la, ub = b / lb;
  float c = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
  float angle = std::acos(c);
  glm::vec3 dir;
  // The general formula divides by sin(angle), which nears zero for equal and for opposite
  // directions, so both have their own branch.
  if (angle < 1e-5f) {
    dir = glm::normalize(ua + (ub - ua) * t);
  } else if (angle > glm::pi<float>() - 1e-5f) {
    // Opposite directions: turn about any axis square to them.
    glm::vec3 axis = glm::cross(ua, glm::vec3(1, 0, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(ua, glm::vec3(0, 1, 0));
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * ua;
  } else {
    float s = std::sin(angle);
    dir = ua * (std::sin((1 - t) * angle) / s) + ub * (std::sin(t * angle) / s);
  }
  return dir * (la + (lb - la) * t);
}

Plane::Plane(const glm::vec3& n, const glm::vec3& point) {
  float len = glm::length(n);
  normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
  distance = -glm::dot(normal, point);
}

std::optional<float> Plane::Raycast(const glm::vec3& origin, const glm::vec3& direction) const {
  float len = glm::length(direction);
  if (!(len > 0)) return std::nullopt;
  glm::vec3 dir = direction / len;
  float along = glm::dot(dir, normal);
  if (std::abs(along) < 1e-7f) return std::nullopt;
  // Because dir has unit length, this is a true distance whatever the length of `direction`; a
  // negative one lies behind the origin and counts as a miss.
  float enter = -SignedDistance(origin) / along;
  if (!(enter >= 0)) return std::nullopt;
  return enter;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (!(len > 1e-9f)) return glm::quat(1, 0, 0, 0);
  glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  // Looking along `up` leaves no sideways axis, so another up is used: world y, or -z when forward
  // is itself nearly vertical.
  if (glm::length(x) < 1e-6f)
    x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1), z);
  x = glm::normalize(x);
  glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat EulerToQuat(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  glm::quat n = glm::length(q) > 0 ? glm::normalize(q) : glm::quat(1, 0, 0, 0);
  glm::vec3 right = n * glm::vec3(1, 0, 0), up = n * glm::vec3(0, 1, 0), fwd = n * glm::vec3(0, 0, 1);
  // For R = Ry Rx Rz: fwd = (cos x sin y, -sin x, cos x cos y), right.y = sin z cos x, up.y = cos z cos x.
  float x = std::asin(std::clamp(-fwd.y, -1.0f, 1.0f));
  float y, z;
  float across = std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z);
  if (across > 1e-3f) {
    y = std::atan2(fwd.x, fwd.z);
    z = std::atan2(right.y, up.y);
  } else {
    // At the pole the roll is folded into the yaw, read from the right axis: Ry (1, 0, 0).
    z = 0;
    y = std::atan2(-right.z, right.x);
  }
  glm::vec3 out = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (std::abs(out[i]) < 1e-4f) out[i] = 0;  // no -0 turning into 360
    // Negative angles wrap round, so a pitch of -30 comes back as 330.
    if (out[i] < 0) out[i] += 360.0f;
    if (out[i] >= 360.0f) out[i] -= 360.0f;
  }
  return out;
}

}  // namespace engine
