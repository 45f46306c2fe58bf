/*
 * Computes four motions of a held gun, each written to the transform of the behaviour's own
 * object. GunMovement and WeaponAim work in Update, WeaponSway and WeaponMovement in LateUpdate.
 * The first three ease localPosition toward a target worked out anew each frame, so on one shared
 * object they would pull against each other. Start records the clock or rest pose that the later
 * updates build on.
 */
#include "extras/gallery/WeaponMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/data/archive.h"
#include "engine/math/math3d.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace {
// Bounds the share of a gap closed in one frame. A rate of 5 and a frame of 0.02 s give 0.1; a
// very long frame gives 1, which lands on the target instead of passing it.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The fabs keeps the bounds in order for a negative max, since std::clamp is undefined when the
// low bound is above the high one.
float ClampAbs(float v, float max) { return std::clamp(v, -std::fabs(max), std::fabs(max)); }
}  // namespace

void GunMovement::Start() { startTime_ = engine::time().time; }

void GunMovement::Update() {
  const float dt = engine::time().deltaTime;
  const float h = AimStatus ? 1.0f : HipMultiplier;
  // The cap makes a diagonal, 1 + 1, count as 1, so it bobs no harder than walking straight.
  const float m = std::min(std::fabs(verticalRaw) + std::fabs(horizontalRaw), 1.0f);
  const float f = swaySpeed + MovementSpeedMultiplier * m;
  // Subtracts in double and narrows only the difference, so a long-running clock does not coarsen
  // the bob.
  const auto t = float(engine::time().time - startTime_);
  const float reach = h + MovementMultiplier * m;
  engine::Transform& tr = transform();
  // The vertical wave runs at twice the horizontal rate, which traces a figure of eight. At the
  // defaults with m at 1, reach is 2, so x swings within 2 and y within 1. Z is its own target and
  // stays put.
  glm::vec3 target(horiztonalSwayAmount * reach * std::sin(f * t),
                   verticalSwayAmount * reach * std::sin(2.0f * f * t), tr.localPosition.z);
  tr.localPosition += (target - tr.localPosition) * Clamp01(dt * SmoothAmount);
}

void GunMovement::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("verticalSwayAmount", verticalSwayAmount);
  a("horiztonalSwayAmount", horiztonalSwayAmount);
  a("swaySpeed", swaySpeed);
  a("HipMultiplier", HipMultiplier);
  a("MovementMultiplier", MovementMultiplier);
  a("MovementSpeedMultiplier", MovementSpeedMultiplier);
  a("SmoothAmount", SmoothAmount);
}

SwaySet WeaponSway::Current() const {
  if (AimStatus)
    return {AimAmount,        AimMaxAmount,        AimSmoothAmount, AimTiltAmount,
            AimMaxTiltAmount, AimSmoothTiltAmount, AimTiltY};
  return {HipAmount,        HipMaxAmount,        HipSmoothAmount, HipTiltAmount,
          HipMaxTiltAmount, HipSmoothTiltAmount, HipTiltY};
}

void WeaponSway::Start() {
  // Each frame's offset is added to this fixed pose and not to the last result, so the sway cannot
  // drift away.
  InitialPosition = transform().localPosition;
  InitialRotation = transform().localRotation;
}

void WeaponSway::LateUpdate() {
  const float dt = engine::time().deltaTime;
  const SwaySet s = Current();
  engine::Transform& t = transform();
  // At the hip defaults an InputX of 5 asks for 0.1 and is held to 0.06.
  glm::vec3 target = InitialPosition + glm::vec3(ClampAbs(InputX * s.Amount, s.MaxAmount),
                                                 ClampAbs(InputY * s.Amount, s.MaxAmount), 0.0f);
  t.localPosition += (target - t.localPosition) * Clamp01(dt * s.SmoothAmount);

  const float tx = ClampAbs(InputX * s.TiltAmount, s.MaxTiltAmount);
  const float ty = ClampAbs(InputY * s.TiltAmount, s.MaxTiltAmount);
  // Sideways input rolls the gun, and also yaws it if TiltY is set; vertical input pitches it,
  // with the sign turned. InitialRotation stands on the left, so the tilt is applied within the
  // rest pose.
  glm::quat tilt = InitialRotation * engine::EulerToQuat(glm::vec3(-ty, s.TiltY ? tx : 0.0f, tx));
  t.localRotation = glm::slerp(t.localRotation, tilt, Clamp01(dt * s.SmoothTiltAmount));
}

// The inputs, AimStatus and the rest pose are not archived; Start reads the pose from the
// transform.
void WeaponSway::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("HipAmount", HipAmount);
  a("HipMaxAmount", HipMaxAmount);
  a("HipSmoothAmount", HipSmoothAmount);
  a("HipTiltAmount", HipTiltAmount);
  a("HipMaxTiltAmount", HipMaxTiltAmount);
  a("HipSmoothTiltAmount", HipSmoothTiltAmount);
  a("HipTiltY", HipTiltY);
  a("AimAmount", AimAmount);
  a("AimMaxAmount", AimMaxAmount);
  a("AimSmoothAmount", AimSmoothAmount);
  a("AimTiltAmount", AimTiltAmount);
  a("AimMaxTiltAmount", AimMaxTiltAmount);
  a("AimSmoothTiltAmount", AimSmoothTiltAmount);
  a("AimTiltY", AimTiltY);
}

void WeaponAim::Start() { InitialPosition = transform().localPosition; }

void WeaponAim::Update() {
  const float dt = engine::time().deltaTime;
  engine::Transform& t = transform();
  engine::Transform* parent = t.parent();
  // The parent's forward is preferred because the gun's own rotation is changed below: a ray that
  // followed it would swing off the obstacle as the gun pitches.
  const glm::vec3 along = parent ? parent->forward() : t.forward();
  const glm::vec3 from = t.position() - t.up() * 0.1f;
  tooClose_ = false;
  if (auto hit = engine::Physics::Raycast(from, along)) {
    const float d = hit->distance;
    // With StowDistance 0.6, an obstacle at 0.3 gives -45 degrees. A StowDistance of 0 lets no
    // distance through, so the division never meets it.
    if (d > 0.0f && d < StowDistance) {
      // Pitches up to 90 degrees as the obstacle comes nearer.
      t.localRotation =
          glm::angleAxis(glm::radians((StowDistance - d) * -90.0f / StowDistance), glm::vec3(1, 0, 0));
      tooClose_ = true;
    } else {
      t.localRotation = glm::quat(1, 0, 0, 0);
    }
  }
  // A near obstacle overrides aiming and brings the gun back to its rest position.
  const glm::vec3 goal = AimStatus && !tooClose_ ? AimPosition : InitialPosition;
  t.localPosition += (goal - t.localPosition) * Clamp01(dt * AimTime);
}

void WeaponAim::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("AimPosition", AimPosition);
  a("AimTime", AimTime);
  a("StowDistance", StowDistance);
}

void WeaponMovement::Start() {
  InitialLocalPosition = transform().localPosition;
  PreviousPosition = transform().position();
  // From the yaw it starts at, so the first frame does not read the whole heading as a turn.
  RotationY = transform().eulerAngles().y;
}

void WeaponMovement::LateUpdate() {
  engine::Transform& t = transform();
  const float yaw = t.eulerAngles().y;
  // Yaws read back in [0, 360): a turn across north is the short way round, not a full circle.
  float step = std::remainder(yaw - RotationY, 360.0f);
  // From 350 to 10 the raw difference is -340 and the step 20; at the default multiplier that is
  // then held to a roll of 5.
  const float a = step * RoationMultiplier;
  RotationY = yaw;
  glm::vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles(glm::vec3(e.x, e.y, ClampAbs(a, MaxRoationAngle)));
}

void WeaponMovement::WeaponSway() {
  const float dt = engine::time().deltaTime;
  engine::Transform& t = transform();
  X += WeaponSwayRate * dt;
  const float moved = glm::length(t.position() - PreviousPosition);
  // Height is set from the initial position, so the bob does not add up. With the default
  // amplitude and modifier, both 0, the gun stays at that position.
  t.localPosition = glm::vec3(
      InitialLocalPosition.x,
      InitialLocalPosition.y + (moved * WeaponSwayMovementModifier * dt + WeaponSwayAmplitude) * std::sin(X),
      InitialLocalPosition.z);
  // Read after the bob is written, so the next call does not count the bob as distance moved.
  PreviousPosition = t.position();
}

void WeaponMovement::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("MaxRoationAngle", MaxRoationAngle);
  a("RoationMultiplier", RoationMultiplier);
  a("WeaponSwayRate", WeaponSwayRate);
  a("WeaponSwayAmplitude", WeaponSwayAmplitude);
  a("WeaponSwayMovementModifier", WeaponSwayMovementModifier);
}
