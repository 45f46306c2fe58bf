// A scene's own cursor: a software-drawn image with its hotspot near the top-left of the picture.
#pragma once

#include "engine/input/cursor.h"
#include "engine/scene/object.h"

class ModifyCursor final : public engine::Behaviour {
  ENGINE_TYPE(ModifyCursor, engine::Behaviour)
 public:
  engine::Ref<engine::CursorImage> cursorImage;

  void Start() override;
  void Reflect(engine::Archive& a) override;
};
