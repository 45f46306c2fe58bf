/*
 * Chooses the winning virtual camera and moves the real camera to it in the late phase. Enabling
 * stamps a virtual camera from a shared counter, which settles ties in priority. The brain
 * remembers the last winner and the pose it left, so a change of winner restarts the blend.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>

#include "engine/core/type.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

uint64_t nextEnabledOrder = 0;

}  // namespace

void CameraLens::Reflect(Archive& a) {
  a("fieldOfView", fieldOfView);
  // The negated range test also refuses NaN, which fails both comparisons.
  if (a.reading() && !(fieldOfView > 0.0f && fieldOfView < 180.0f))
    a.Fail("fieldOfView", "must be between 0 and 180 degrees");
}

// Enabling again takes a higher stamp, so a re-enabled camera wins ties once more.
void VirtualCamera::OnEnable() { enabledOrder_ = ++nextEnabledOrder; }

VirtualCamera* VirtualCamera::Highest() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : World::current().FindAll<VirtualCamera>()) {
    if (!v->isLive()) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enabledOrder_ > best->enabledOrder_))
      best = v;
  }
  return best;
}

void VirtualCamera::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("priority", priority);
  a("lens", lens);
}

void CameraBrain::LateUpdate() {
  Camera* camera = GetComponent<Camera>();
  VirtualCamera* live = VirtualCamera::Highest();
  if (!camera || !live) {
    // With the winner forgotten, the next one is cut to.
    active_ = nullptr;
    blending_ = false;
    return;
  }
  Transform& self = transform();
  if (live != active_.get()) {
    // The first winner is cut to; a change of winner blends from wherever the camera is now.
    blending_ = active_.get() != nullptr && blendTime > 0.0f;
    active_ = Ref<VirtualCamera>(live);
    elapsed_ = 0.0f;
    // Taken from the camera itself, so a switch in mid-blend starts without a jump.
    fromPosition_ = self.position();
    fromRotation_ = self.rotation();
    fromFieldOfView_ = camera->fieldOfView;
  }
  const Transform& target = live->transform();
  float w = 1.0f;
  if (blending_) {
    elapsed_ += time().deltaTime;
    float t = std::clamp(elapsed_ / blendTime, 0.0f, 1.0f);
    // Smoothstep: 0.5 s into a 2 s blend, t is 0.25 and w is 0.15625.
    w = t * t * (3.0f - 2.0f * t);
    if (t >= 1.0f) blending_ = false;
  }
  self.SetPosition(glm::mix(fromPosition_, target.position(), w));
  self.SetRotation(glm::slerp(fromRotation_, target.rotation(), w));
  camera->fieldOfView = fromFieldOfView_ + (live->lens.fieldOfView - fromFieldOfView_) * w;
}

void CameraBrain::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("blendTime", blendTime);
  if (a.reading() && !(blendTime >= 0.0f)) a.Fail("blendTime", "must not be below 0");
}

void RegisterVirtualCameraTypes() {
  Types::Register<VirtualCamera>();
  Types::Register<CameraBrain>();
}

}  // namespace engine
