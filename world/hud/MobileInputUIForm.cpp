/*
 * Translates touches into the shared input operations and decides which touch controls are
 * visible. Awake follows the hub's platform, and the first report of a phone runs Init, which
 * fetches the operations and connects the buttons. From then on Update sends the joystick each
 * frame, while button events and ray tips arrive through callbacks. The isWatching flag and
 * whether an object is held together decide what the interact and watch buttons do and show.
 */
#include "world/hud/MobileInputUIForm.h"

#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "world/input/InputManager.h"
#include "world/input/MobileFocusObjectInput.h"
#include "world/input/MobilePressButton.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/PickablesController.h"

namespace {
bool IsPhone(int platform) {
  return platform == engine::platform_id::kIPhone || platform == engine::platform_id::kAndroid;
}
}  // namespace

void MobileInputUIForm::Awake() {
  InputManager* hub = InputManager::Instance();
  _inputManager = engine::Ref<InputManager>(hub);
  if (!hub) return;
  hub->OnInputPlatformChanged.Add({this, &MobileInputUIForm::OnPlatformChange});
  // Applies the platform already known instead of waiting for the next announcement. On a phone
  // this runs Init, which reads _inputManager, so the reference has to be stored first.
  OnPlatformChange(hub->Platform());
}

void MobileInputUIForm::OnDestroy() {
  if (InputManager* hub = _inputManager.get()) {
    hub->OnInputPlatformChanged.Remove({this, &MobileInputUIForm::OnPlatformChange});
    InteractiveManager::Instance()->OnTips.Remove({this, &MobileInputUIForm::OnRayTips});
  }
}

bool MobileInputUIForm::OnPhone() const { return _inputManager && IsPhone(_inputManager->Platform()); }

// Hiding also turns off raycast blocking, so the invisible controls do not catch touches meant for
// what lies behind them. The object itself stays active and can be shown again when the platform
// changes.
void MobileInputUIForm::OnPlatformChange(int platform) {
  bool phone = IsPhone(platform);
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    group->alpha = phone ? 1.0f : 0.0f;
    group->interactable = phone;
    group->blocksRaycasts = phone;
  }
  if (phone) Init();
}

void MobileInputUIForm::Init() {
  // Made once, however often a phone is reported.
  if (_inited) return;
  _inited = true;
  InputManager* hub = _inputManager.get();
  if (!hub) return;
  // GetOperation returns one instance per class, so these are the same objects PcInputController
  // raises and their listeners need no separate phone path.
  _movementOperation = hub->GetOperation<CharacterMovementOperation>();
  _clickOperation = hub->GetOperation<InteractiveClickOperation>();
  _pickablesControllerOperation = hub->GetOperation<PickablesControllerOperation>();
  _cameraZoomOperation = hub->GetOperation<CameraZoomOperation>();
  _jumpingOperation = hub->GetOperation<CharacterJumpingOperation>();
  InteractiveManager::Instance()->OnTips.Add({this, &MobileInputUIForm::OnRayTips});
  if (engine::Button* b = interactiveButton.get()) {
    // Starts hidden; a ray tip or a held object brings it up.
    ShowInteractButton(false);
    b->onClick.Add({this, &MobileInputUIForm::OnInteractiveButtonClick});
  }
  if (MobilePressButton* w = watchButton.get()) {
    w->OnButtonDown.Add({this, &MobileInputUIForm::OnWatchedButtonDown});
    w->OnButtonUp.Add({this, &MobileInputUIForm::OnWatchedButtonUp});
  }
  if (engine::Button* j = jumpButton.get()) j->onClick.Add({this, &MobileInputUIForm::OnJump});
  ShowFocusArea(false);
}

void MobileInputUIForm::ShowInteractButton(bool shown) {
  if (engine::Button* b = interactiveButton.get()) b->object().SetActive(shown);
}

void MobileInputUIForm::ShowFocusArea(bool shown) {
  if (MobileFocusObjectInput* f = _focusObjectInput.get()) f->object().SetActive(shown);
}

void MobileInputUIForm::Update() {
  if (!_inited || !OnPhone()) return;
  ShowFocusArea(isWatching);
  // A held object needs the button even with no tip in view, so that it can be put down; it gives
  // way while the object is inspected.
  if (PickablesController::IsHoldObject() && interactiveButton) ShowInteractButton(!isWatching);
  // Sent even when the stick reads zero, because CharacterMovement keeps walking by the last axis
  // it was given.
  if (engine::Joystick* j = joystick.get(); j && _movementOperation)
    _movementOperation->InputMovement(glm::vec2(j->Horizontal(), j->Vertical()));
}

void MobileInputUIForm::OnWatchedButtonDown() {
  if (!watchButton) return;
  isWatching = true;
  // One button serves two purposes: with an object in hand it starts inspecting it, otherwise it
  // zooms the camera.
  if (PickablesController::IsHoldObject()) {
    if (_pickablesControllerOperation) _pickablesControllerOperation->InputWatchingObject(true);
  } else if (_cameraZoomOperation) {
    _cameraZoomOperation->Zoom();
  }
  ShowFocusArea(true);
}

void MobileInputUIForm::OnWatchedButtonUp() {
  if (!watchButton) return;
  isWatching = false;
  if (PickablesController::IsHoldObject()) {
    if (_pickablesControllerOperation) _pickablesControllerOperation->InputWatchingObject(false);
  } else if (_cameraZoomOperation) {
    _cameraZoomOperation->CancelZoom();
  }
  ShowFocusArea(false);
}

// An empty tip still keeps the button up while an object is held. The tip's own icon is used only
// when the button is shown and the tip has one; otherwise the default image is set, so an old icon
// does not linger.
void MobileInputUIForm::OnRayTips(const InteractiveTips& tips) {
  bool wanted = !tips.info.empty() || PickablesController::IsHoldObject();
  ShowInteractButton(wanted && !isWatching);
  if (engine::UiImage* image = interactiveButtonImage.get()) {
    engine::Sprite* icon =
        wanted && !isWatching && tips.icon ? tips.icon.get() : defaultInteractiveImage.get();
    image->SetSprite(icon);
  }
}

// Raises the click first and the pick or put second, the same order as the desktop's left mouse
// button.
void MobileInputUIForm::OnInteractiveButtonClick() {
  if (_clickOperation) _clickOperation->InputClick();
  if (_pickablesControllerOperation) {
    // A failing put must not leave the button up.
    try {
      _pickablesControllerOperation->InputPickPutObject();
    } catch (...) {
    }
  }
  // If an object is in hand after this, the next Update shows the button again.
  ShowInteractButton(false);
}

void MobileInputUIForm::OnJump() {
  if (_jumpingOperation) _jumpingOperation->InputJump();
}

// Init does not connect this one; it is exposed to content by name in RegisterWorldHudTypes.
void MobileInputUIForm::OnJumpEnd() {
  if (_jumpingOperation) _jumpingOperation->InputJumpEnd();
}

// Only the references set up in content are listed; isWatching and _inited are run-time state and
// start afresh.
void MobileInputUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("joystick", joystick);
  a("interactiveButton", interactiveButton);
  a("watchButton", watchButton);
  a("jumpButton", jumpButton);
  a("_focusObjectInput", _focusObjectInput);
  a("interactiveButtonImage", interactiveButtonImage);
  a("defaultInteractiveImage", defaultInteractiveImage);
}
