// The gallery's two input operations: the trigger held or let go, and aiming down the sights.
#pragma once

#include "engine/events/delegate.h"
#include "world/input/InputOperation.h"

class FPS_Fire_Operation : public InputOperation {
 public:
  engine::Multicast<bool> OnFire;

  void InputFire(bool status) { OnFire.Invoke(status); }
};

class FPS_Aim_Operation : public InputOperation {
 public:
  engine::Multicast<bool> OnAim;

  void InputAim(bool status) { OnAim.Invoke(status); }
};
