// Sets the interface scaler on its object to the device's screen size once, then removes itself.
#pragma once

#include "engine/scene/object.h"

class AutoReferenceResolution final : public engine::Behaviour {
  ENGINE_TYPE(AutoReferenceResolution, engine::Behaviour)
 public:
  void Awake() override;
};
