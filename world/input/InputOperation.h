// Input operations: one small event hub per kind of player intent, shared through the input hub.
#pragma once

#include <glm/glm.hpp>

#include "engine/events/delegate.h"

// The base of every operation; the hub keys its operations by their exact class.
class InputOperation {
 public:
  InputOperation() = default;
  InputOperation(const InputOperation&) = delete;
  InputOperation& operator=(const InputOperation&) = delete;
  virtual ~InputOperation() = default;
};

// Walking: the smoothed and the raw movement axes.
class CharacterMovementOperation : public InputOperation {
 public:
  engine::Multicast<glm::vec2> OnMovement;
  engine::Multicast<glm::vec2> OnMovementRaw;

  void InputMovement(glm::vec2 axis);
  void InputMovementRaw(glm::vec2 axisRaw);
};

// Jumping: the jump key going down and coming up.
class CharacterJumpingOperation : public InputOperation {
 public:
  engine::Multicast<> OnJump;
  engine::Multicast<> OnJumpEnd;

  void InputJump();
  void InputJumpEnd();
};

// A click on whatever the player looks at.
class InteractiveClickOperation : public InputOperation {
 public:
  engine::Multicast<> OnInteractiveClick;

  void InputClick();
};

// Picking up and putting down, and turning a held object while inspecting it.
class PickablesControllerOperation : public InputOperation {
 public:
  engine::Multicast<> OnPickPutObject;
  engine::Multicast<bool> OnWatchingObject;
  engine::Multicast<glm::vec2> OnWatchingAxisUpdate;

  void InputPickPutObject();
  void InputWatchingObject(bool status);
  void InputWatchingAxis(float x, float y);
  void InputWatchingAxis(glm::vec2 axis) { InputWatchingAxis(axis.x, axis.y); }

  glm::vec2 _watchingAxis{0.0f};  // the last turning input
};

// Looking around.
class CameraFreeLookOperation : public InputOperation {
 public:
  engine::Multicast<glm::vec2> OnFreeLookAxisChanged;

  void InputFreeLookAxis(float x, float y);

  glm::vec2 _axis{0.0f};  // the last look input
};

// Narrowing the view while the zoom input is held.
class CameraZoomOperation : public InputOperation {
 public:
  engine::Multicast<> OnZooming;
  engine::Multicast<> OnZoomCancel;

  void Zoom();
  void CancelZoom();
};
