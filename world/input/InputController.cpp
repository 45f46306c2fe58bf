#include "world/input/InputController.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "world/input/InputManager.h"

void InputController::Init(InputManager& hub) {
  CharacterMovementOperation = hub.GetOperation<::CharacterMovementOperation>();
  CharacterJumpingOperation = hub.GetOperation<::CharacterJumpingOperation>();
  InteractiveClickOperation = hub.GetOperation<::InteractiveClickOperation>();
  CameraFreeLookOperation = hub.GetOperation<::CameraFreeLookOperation>();
  CameraZoomOperation = hub.GetOperation<::CameraZoomOperation>();
  PickablesControllerOperation = hub.GetOperation<::PickablesControllerOperation>();
  InputInit();
}

void PcInputController::InputUpdate() {
  // Phones get the same operations from the touch controls instead.
  if (!engine::Platform::Get().isDesktop()) return;
  const engine::Input& in = engine::Input::Get();

  _movementAxis = glm::vec2(in.GetAxis("Horizontal"), in.GetAxis("Vertical"));
  if (CharacterMovementOperation) CharacterMovementOperation->InputMovement(_movementAxis);
  _movementAxisRaw = glm::vec2(in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical"));
  if (CharacterMovementOperation) CharacterMovementOperation->InputMovementRaw(_movementAxisRaw);

  if (CharacterJumpingOperation) {
    if (in.GetButtonDown("Jump")) CharacterJumpingOperation->InputJump();
    if (in.GetButtonUp("Jump")) CharacterJumpingOperation->InputJumpEnd();
  }

  if (in.GetMouseButtonDown(0)) {
    if (InteractiveClickOperation) InteractiveClickOperation->InputClick();
    // A failing pick or put must not cost the player the rest of this frame's input.
    try {
      if (PickablesControllerOperation) PickablesControllerOperation->InputPickPutObject();
    } catch (...) {
    }
  }

  // One mouse movement drives both the look and the turning of an inspected object.
  const float x = in.GetAxis("Mouse X"), y = in.GetAxis("Mouse Y");
  if (CameraFreeLookOperation) CameraFreeLookOperation->InputFreeLookAxis(x, y);
  if (PickablesControllerOperation) PickablesControllerOperation->InputWatchingAxis(x, y);

  // The right button both zooms and inspects a held object.
  const bool rightDown = in.GetMouseButtonDown(1), rightUp = in.GetMouseButtonUp(1);
  if (CameraZoomOperation) {
    if (rightDown) CameraZoomOperation->Zoom();
    if (rightUp) CameraZoomOperation->CancelZoom();
  }
  if (PickablesControllerOperation) {
    if (rightDown) PickablesControllerOperation->InputWatchingObject(true);
    if (rightUp) PickablesControllerOperation->InputWatchingObject(false);
  }
}
