// One per scene: the wanted screen orientation, rotation permissions and cursor lock, kept on the
// device every frame.
#pragma once

#include "engine/events/delegate.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "framework/screen/ScreenAutorotate.h"

struct Ending;

class ScreenSetter final : public engine::Behaviour {
  ENGINE_TYPE(ScreenSetter, engine::Behaviour)
 public:
  engine::ScreenOrientation orientation = engine::ScreenOrientation::AutoRotation;
  ScreenAutorotate screenAutorotate;
  engine::CursorLockMode cursorLockMode = engine::CursorLockMode::None;

  // The first live setter's lock mode; none when there is no setter.
  static engine::CursorLockMode CursorLockMode();
  // Stored in the first live setter (applied in its next late phase); ignored without one.
  static void SetCursorLockMode(engine::CursorLockMode mode);
  // The lock mode the scene's setter had when it was created.
  static engine::CursorLockMode Origin_CursorLockMode();
  static void SetOrigin_CursorLockMode(engine::CursorLockMode mode);

  // A successful ending frees the cursor.
  void OnGameEndingCompletedEventHandler(Ending* ending);

  // Where successful endings are announced. The endings sit above this layer: they name their event here
  // where their types are registered; without it a setter hears none.
  using SucceedSource = engine::Multicast<Ending*>* (*)();
  static void SetSucceedSource(SucceedSource source);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool subscribed_ = false;
};
