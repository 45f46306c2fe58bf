// Device controllers the input hub polls each frame: they read devices and raise the operations.
#pragma once

#include <glm/glm.hpp>

#include "world/input/InputOperation.h"

class InputManager;

// The base of the device controllers; the hub makes one of each direct subclass.
class InputController {
 public:
  InputController() = default;
  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;
  virtual ~InputController() = default;

  virtual void InputInit() {}
  virtual void InputUpdate() {}

  // Takes the six kit operations from the hub, then runs InputInit.
  void Init(InputManager& hub);

  ::CharacterMovementOperation* CharacterMovementOperation = nullptr;
  ::CharacterJumpingOperation* CharacterJumpingOperation = nullptr;
  ::InteractiveClickOperation* InteractiveClickOperation = nullptr;
  ::CameraFreeLookOperation* CameraFreeLookOperation = nullptr;
  ::CameraZoomOperation* CameraZoomOperation = nullptr;
  ::PickablesControllerOperation* PickablesControllerOperation = nullptr;
};

// Desktop polling: named axes and buttons and the mouse.
class PcInputController : public InputController {
 public:
  void InputUpdate() override;

  glm::vec2 _movementAxis{0.0f};     // last smoothed movement read
  glm::vec2 _movementAxisRaw{0.0f};  // last raw movement read
};
