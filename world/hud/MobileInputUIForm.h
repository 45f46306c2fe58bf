// The phone controls: joystick, interact, watch and jump buttons and the inspect-drag area, raising
// the same input operations as the desktop controls; shown only on a phone.
#pragma once

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widgets.h"
#include "world/interactive/InteractiveTips.h"

class CameraZoomOperation;
class CharacterJumpingOperation;
class CharacterMovementOperation;
class InputManager;
class InteractiveClickOperation;
class MobileFocusObjectInput;
class MobilePressButton;
class PickablesControllerOperation;

// The first report of a phone fills the operation pointers, and the handlers forward touches to
// them. On other platforms the component stays alive, with its canvas group, if there is one, made
// invisible and unresponsive.
class MobileInputUIForm : public engine::Behaviour {
  ENGINE_TYPE(MobileInputUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::Button> interactiveButton;
  engine::Ref<MobilePressButton> watchButton;
  engine::Ref<engine::Button> jumpButton;
  // Active only during watching; ShowFocusArea switches its whole object.
  engine::Ref<MobileFocusObjectInput> _focusObjectInput;
  engine::Ref<engine::UiImage> interactiveButtonImage;
  engine::Ref<engine::Sprite> defaultInteractiveImage;
  // True from the watch button's press to its release; meanwhile the interact button is hidden and
  // the focus area shown.
  bool isWatching = false;

  void OnJump();
  void OnJumpEnd();
  bool initialised() const { return _inited; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnPlatformChange(int platform);
  void Init();
  void OnWatchedButtonDown();
  void OnWatchedButtonUp();
  void OnRayTips(const InteractiveTips& tips);
  void OnInteractiveButtonClick();
  bool OnPhone() const;
  void ShowInteractButton(bool shown);
  void ShowFocusArea(bool shown);

  // The hub owns the operations; these pointers are null until Init fills them, so the handlers
  // test them before use.
  CameraZoomOperation* _cameraZoomOperation = nullptr;
  InteractiveClickOperation* _clickOperation = nullptr;
  CharacterJumpingOperation* _jumpingOperation = nullptr;
  CharacterMovementOperation* _movementOperation = nullptr;
  PickablesControllerOperation* _pickablesControllerOperation = nullptr;
  engine::Ref<InputManager> _inputManager;
  // Not reset once set, so a later phone report does not connect the handlers a second time.
  bool _inited = false;
};
