/*
 * Start looks up the bones, and each LateUpdate fixes one point to aim at, then turns the bones in
 * several passes, each by its weighted share of the remaining error. The shoot state switches this
 * on and off through the target: with none set, LateUpdate leaves the pose alone.
 */
#include "extras/gallery/ai/AimIK.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/animation/animator.h"

namespace {
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  const float lengths = glm::length(a) * glm::length(b);
  if (lengths <= 0.0f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos gives NaN; the clamp prevents that.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Turns `from` toward `to` by `t` of the angle between them, lengths blended alike.
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
  const float la = glm::length(from), lb = glm::length(to);
  // A zero vector has no direction to turn, so the two are blended in a straight line.
  if (la <= 0.0f || lb <= 0.0f) return from + (to - from) * t;
  const glm::vec3 a = from / la, b = to / lb;
  const float omega = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  const float length = la + (lb - la) * t;
  // Nearly parallel: the division by sin(omega) below would blow up.
  if (omega < 1e-5f) return a * length;
  glm::vec3 dir;
  if (std::abs(omega - float(M_PI)) < 1e-4f) {
    // Opposite: any axis across will do; take one off the vertical.
    glm::vec3 axis = glm::cross(a, glm::vec3(0, 1, 0));
    // The first cross product vanishes when the vector is itself vertical.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(a, glm::vec3(1, 0, 0));
    dir = glm::angleAxis(omega * t, glm::normalize(axis)) * a;
  } else {
    // Halfway across 90 degrees each side weighs sin 45 / sin 90, about 0.71, which gives a unit
    // vector at 45 degrees.
    dir = (std::sin((1.0f - t) * omega) * a + std::sin(t * omega) * b) / std::sin(omega);
  }
  return glm::normalize(dir) * length;
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float la = glm::length(from), lb = glm::length(to);
  if (la <= 0.0f || lb <= 0.0f) return glm::quat(1, 0, 0, 0);
  return glm::rotation(from / la, to / lb);
}
}  // namespace

void AimIK::Start() {
  boneTransforms.clear();
  engine::Animator* animator = GetComponent<engine::Animator>();
  // Missing bones are stored as null, not skipped, so that index b finds the same bone's weight in
  // humanBones.
  for (const HumanBone& b : humanBones)
    boneTransforms.push_back(animator ? animator->GetBoneTransform(b.bone) : nullptr);
}

// Needs both references set, which LateUpdate checks first. The two pulls toward straight ahead
// add up: with the defaults, a target 115 degrees off gives 25 / 50 = 0.5, and one 1.0 away gives
// another 0.5, so together they aim fully ahead.
glm::vec3 AimIK::GetTargetPosition() const {
  const engine::Transform& aim = aimTransform->transform();
  const glm::vec3 d = targetTransform->transform().position() - aim.position();
  const glm::vec3 ahead = aim.forward();
  const float a = AngleDegrees(d, ahead);
  const float len = glm::length(d);
  float blend = 0.0f;
  if (a > angleLimit) blend += (a - angleLimit) / 50.0f;
  if (len < distanceLimit) blend += distanceLimit - len;
  return aim.position() + Slerp(d, ahead, std::clamp(blend, 0.0f, 1.0f));
}

void AimIK::LateUpdate() {
  if (!aimTransform || !targetTransform) return;
  // Taken once, before any bone turns, because it depends on the aim's forward; the passes then
  // work toward a fixed point.
  const glm::vec3 point = GetTargetPosition();
  for (int i = 0; i < iterations; ++i)
    for (size_t b = 0; b < boneTransforms.size() && b < humanBones.size(); ++b) {
      engine::Transform* bone = boneTransforms[b];
      if (!bone) continue;
      // The aim moves with every bone turned, so it is read again each time.
      const engine::Transform& aim = aimTransform->transform();
      const glm::quat r = FromToRotation(aim.forward(), point - aim.position());
      const glm::quat weighted =
          glm::slerp(glm::quat(1, 0, 0, 0), r, std::clamp(humanBones[b].weight * weight, 0.0f, 1.0f));
      // Multiplied from the left, so the correction is applied after the rotation the bone already
      // has.
      bone->SetRotation(weighted * bone->rotation());
    }
}

void AimIK::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("targetTransform", targetTransform);
  a("aimTransform", aimTransform);
  a("iterations", iterations);
  a("weight", weight);
  a("angleLimit", angleLimit);
  a("distanceLimit", distanceLimit);
  a("humanBones", humanBones);
}
