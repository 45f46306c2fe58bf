// Swaps the mouse cursor to its pressed image while the primary button is held.
#pragma once

#include "engine/input/cursor.h"
#include "framework/base/ComponentBase.h"

class CursorComponent final : public ComponentBase {
  ENGINE_TYPE(CursorComponent, ComponentBase)
 public:
  engine::Ref<engine::CursorImage> defaultCursorIcon;
  engine::Ref<engine::CursorImage> downCursorIcon;

  // Creation step: keeps its tree across loads (a second copy removes itself).
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;
};
