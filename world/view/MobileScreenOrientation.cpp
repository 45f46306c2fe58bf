#include "world/view/MobileScreenOrientation.h"

#include <algorithm>
#include <utility>

#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/math/math3d.h"

namespace {

// Which smoothing rules a pair of axes runs.
struct Rules {
  bool x = false, y = false, z = false, zPositive = false;
  bool skip = false;  // the pair (None, None): nothing at all this frame
};

Rules RulesFor(MotionAxial a, MotionAxial b) {
  using M = MotionAxial;
  auto is = [&](M p, M q) { return (a == p && b == q) || (a == q && b == p); };
  Rules r;
  if (is(M::None, M::None))
    r.skip = true;
  else if (is(M::x, M::None))
    r.x = true;
  else if (is(M::y, M::None))
    r.y = true;
  else if (is(M::z, M::None))
    r.z = true;
  else if (is(M::x, M::y))
    r.x = r.y = true;
  else if (is(M::x, M::z))
    r.x = r.z = true;
  else if (is(M::y, M::z))
    r.y = r.z = true;
  else if (is(M::All, M::All))
    r.x = r.y = r.zPositive = true;
  return r;  // any other pair runs no rule, but the target is still moved toward the angles
}

// One angle a fifth of the way to its goal: per frame, so it follows the frame rate.
void Approach(float& angle, float goal) { angle += (goal - angle) * 0.2f; }

}  // namespace

void SetUp::Reflect(engine::Archive& a) {
  a("sensitivity", sensitivity);
  a("maxturnSpeed", maxturnSpeed);
  a("maxTilt", maxTilt);
  a("posRate", posRate);
}

void MobileScreenOrientation::Awake() {
  rectTransform = GetComponent<engine::RectTransform>();
  m_tagerTransform = glm::vec3(0.0f);
}

void MobileScreenOrientation::LateUpdate() {
  engine::Object* target = tager.get();
  if (!target) return;
  // The pair (None, None) does nothing at all, not even read the device.
  const Rules rules = RulesFor(motionAxial1, motionAxial2);
  if (rules.skip) return;
  const glm::vec3 a = engine::Input::Get().acceleration();
  m_MobileOrientation = a;
  glm::vec3& t = m_tagerTransform;
  const glm::vec3& rev = ReversePosition;
  if (rules.x) Approach(t.x, a.y * setUp.maxTilt * rev.x);
  if (rules.y) Approach(t.y, -(a.x * setUp.maxturnSpeed * rev.y));
  if (rules.z) Approach(t.z, -(a.z * setUp.maxTilt * rev.z));
  if (rules.zPositive) Approach(t.z, a.z * setUp.maxTilt * rev.z);

  m_tagerPos = glm::vec3(t.y, -t.x, t.z);
  const float dt = engine::time().deltaTime;
  engine::Transform& moved = target->transform();
  if (motionMode == MotionMode::Postion || motionMode == MotionMode::All) {
    const float k = std::clamp(dt * setUp.sensitivity, 0.0f, 1.0f);
    moved.localPosition += (m_tagerPos * setUp.posRate - moved.localPosition) * k;
  }
  if (motionMode == MotionMode::Rotation || motionMode == MotionMode::All) {
    // A normalised linear blend of the quaternions, the shorter way round.
    const float k = std::clamp(dt * setUp.sensitivity, 0.0f, 1.0f);
    glm::quat from = moved.localRotation, to = engine::EulerToQuat(t);
    if (glm::dot(from, to) < 0.0f) to = -to;
    moved.localRotation =
        glm::normalize(glm::quat(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k,
                                 from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k));
  }
}

void MobileScreenOrientation::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("motionAxial1", motionAxial1);
  a("motionAxial2", motionAxial2);
  a("motionMode", motionMode);
  a("setUp", setUp);
  a("tager", tager);
  a("ReversePosition", ReversePosition);
}
