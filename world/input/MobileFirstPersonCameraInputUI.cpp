/*
 * Turns right-half touches into a look axis and publishes it once per frame to two operations,
 * free look and the turning of a held object. Awake fetches both from the input hub, and Update
 * reads the touches, raises the operations and clears the input.
 */
#include "world/input/MobileFirstPersonCameraInputUI.h"

#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"

void MobileFirstPersonCameraInputUI::Awake() {
  InputManager* hub = InputManager::Instance();
  _inputManager = engine::Ref<InputManager>(hub);
  if (!hub) return;  // the application is quitting
  _freeLookOperation = hub->GetOperation<CameraFreeLookOperation>();
  _pickablesOperation = hub->GetOperation<PickablesControllerOperation>();
}

void MobileFirstPersonCameraInputUI::Update() {
  if (!engine::Platform::Get().isMobile()) return;
  const engine::Input& in = engine::Input::Get();
  const int halfWidth = in.screen().width() / 2;
  for (const engine::Touch& touch : in.touches()) {
    // The middle itself is excluded: on a screen 1080 wide, x = 540 is skipped and 541 counts.
    if (!(touch.position.x > float(halfWidth))) continue;
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // Only the first finger is recorded; later ones leave the id alone.
        if (fingerId == -1) fingerId = touch.fingerId;
        break;
      case engine::TouchPhase::Moved:
        // Any right-half finger drives the look once one is recorded.
        if (fingerId != -1) lookInput = touch.deltaPosition * cameraSensitivity * engine::time().deltaTime;
        break;
      case engine::TouchPhase::Stationary:
        lookInput = glm::vec2(0.0f);
        break;
      case engine::TouchPhase::Canceled:
        lookInput = glm::vec2(0.0f);
        fingerId = -1;
        break;
      case engine::TouchPhase::Ended:
        break;
    }
  }
  inputX = lookInput.x;
  inputY = lookInput.y;
  // The hub owns both operations, so its reference is checked before the raw pointers are used.
  if (_inputManager) {
    if (_freeLookOperation) _freeLookOperation->InputFreeLookAxis(inputX, inputY);
    if (_pickablesOperation) _pickablesOperation->InputWatchingAxis(inputX, inputY);
  }
  // Without this reset, a frame with no movement would repeat the last turn.
  lookInput = glm::vec2(0.0f);
}

void MobileFirstPersonCameraInputUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("cameraSensitivity", cameraSensitivity);
}
