/*
 * Turns calls from input sources into events: each method raises the matching multicast, so
 * sources and listeners need not know each other. The look and turning axes are also stored, while
 * movement is only passed on.
 */
#include "world/input/InputOperation.h"

// A raise with nobody listening does nothing: Multicast::Invoke on an empty list is a no-op.

void CharacterMovementOperation::InputMovement(glm::vec2 axis) { OnMovement.Invoke(axis); }
void CharacterMovementOperation::InputMovementRaw(glm::vec2 axisRaw) { OnMovementRaw.Invoke(axisRaw); }

void CharacterJumpingOperation::InputJump() { OnJump.Invoke(); }
void CharacterJumpingOperation::InputJumpEnd() { OnJumpEnd.Invoke(); }

void InteractiveClickOperation::InputClick() { OnInteractiveClick.Invoke(); }

void PickablesControllerOperation::InputPickPutObject() { OnPickPutObject.Invoke(); }
void PickablesControllerOperation::InputWatchingObject(bool status) { OnWatchingObject.Invoke(status); }
void PickablesControllerOperation::InputWatchingAxis(float x, float y) {
  // Stored before the raise, so a listener that reads the field sees the same value it was handed.
  _watchingAxis = glm::vec2(x, y);
  OnWatchingAxisUpdate.Invoke(_watchingAxis);
}

void CameraFreeLookOperation::InputFreeLookAxis(float x, float y) {
  _axis = glm::vec2(x, y);
  OnFreeLookAxisChanged.Invoke(_axis);
}

void CameraZoomOperation::Zoom() { OnZooming.Invoke(); }
void CameraZoomOperation::CancelZoom() { OnZoomCancel.Invoke(); }
