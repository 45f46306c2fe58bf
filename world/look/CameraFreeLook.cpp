/*
 * Turns look input into camera pitch and body yaw. The bound callback only stores the latest axis,
 * and Update applies it every frame unless input is disabled. Pitch is kept as an absolute clamped
 * angle, while yaw is a step multiplied onto the body's rotation.
 */
#include "world/look/CameraFreeLook.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "world/input/InputManager.h"

void CameraFreeLook::Awake() {
  _cacheTrans = &transform();
  InputManager* hub = InputManager::Instance();
  if (!hub) return;  // the application is quitting
  _inputManager = engine::Ref<InputManager>(hub);
  _freeLookOperation = hub->GetOperation<CameraFreeLookOperation>();
  _freeLookOperation->OnFreeLookAxisChanged.Add({this, &CameraFreeLook::UpdateLookAxis});
}

void CameraFreeLook::OnDestroy() {
  if (_inputManager && _freeLookOperation)
    _freeLookOperation->OnFreeLookAxisChanged.Remove({this, &CameraFreeLook::UpdateLookAxis});
  _freeLookOperation = nullptr;
}

void CameraFreeLook::Start() { transform().localRotation = glm::quat(1, 0, 0, 0); }

void CameraFreeLook::UpdateLookAxis(glm::vec2 axis) {
  _axisX = axis.x;
  _axisY = axis.y;
}

// Takes max before min, unlike std::clamp.
float CameraFreeLook::Clamp(float value, float max, float min) { return std::max(min, std::min(value, max)); }

void CameraFreeLook::Update() {
  InputManager* input = _inputManager.get();
  if (input && input->Disable()) return;
  engine::Transform& t = _cacheTrans ? *_cacheTrans : transform();
  // The camera is only pitched, so its own yaw reads 0 (also at +-90, where a read-back could spin).
  float yaw = t.localEulerAngles().y;
  if (yaw > 180.0f) yaw -= 360.0f;
  // An axis of 0.5 at sensitivity 10 turns the body by 5 degrees, plus whatever AddX has gathered.
  _rotationX = yaw + _axisX * sensitivityX + addedX_;
  addedX_ = 0.0f;
  // The clamped value is stored: 85 plus a step of 10 becomes 90, not 95, so looking back responds
  // at once.
  _rotationY = Clamp(_rotationY + _axisY * sensitivityY, maxmunY, minmumY);
  t.SetLocalEulerAngles(glm::vec3(-_rotationY, 0.0f, 0.0f));
  if (engine::Object* body = playerBody.get()) {
    engine::Transform& bt = body->transform();
    bt.localRotation = bt.localRotation * glm::angleAxis(glm::radians(_rotationX), glm::vec3(0, 1, 0));
  }
}

void CameraFreeLook::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("playerBody", playerBody);
  a("sensitivityX", sensitivityX);
  a("sensitivityY", sensitivityY);
  a("minmumY", minmumY);
  a("maxmunY", maxmunY);
}
