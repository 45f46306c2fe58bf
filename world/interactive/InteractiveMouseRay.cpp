/*
 * Casts a ray from the camera or rayOrigin and turns what it hits into calls on the handlers found
 * there. On a hit, Update stores it, ends the previous hover, calls the enter handlers, gathers
 * exit handlers for later and then delivers a waiting click. An object looked at steadily
 * therefore gets exit and enter again each frame. OnClick only sets a flag, so click handlers run
 * from Update, after hover.
 */
#include "world/interactive/InteractiveMouseRay.h"

#include <cmath>

#include "engine/data/archive.h"
#include "world/input/InputManager.h"
#include "world/interactive/InteractiveManager.h"

void InteractiveMouseRay::Awake() {
  _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  if (InputManager* hub = InputManager::Instance()) {
    _clickOperation = hub->GetOperation<InteractiveClickOperation>();
    // The operation is a raw pointer owned by the hub; OnDestroy checks this reference before
    // using it to unsubscribe.
    _clickHub = engine::Ref<engine::Behaviour>(hub);
    _clickOperation->OnInteractiveClick.Add({this, &InteractiveMouseRay::OnClick});
  }
}

void InteractiveMouseRay::OnDestroy() {
  if (_clickOperation && _clickHub)
    _clickOperation->OnInteractiveClick.Remove({this, &InteractiveMouseRay::OnClick});
}

void InteractiveMouseRay::Update() {
  // A camera placed after the ray (or made later) is taken as soon as there is one.
  if (!_mainCamera) _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  engine::Camera* cam = _mainCamera.get();
  if (!cam) return;
  if (engine::Object* o = rayOrigin.get())
    cameraRay = engine::Ray{o->transform().position(), o->transform().forward()};
  else
    cameraRay = cam->ViewportCenterRay();

  auto hit = engine::Physics::Raycast(cameraRay.origin, cameraRay.direction, rayDistance, interactiveLayer);
  if (!hit) {
    // Stored before the exit calls, so exit handlers that ask for the hit already see the miss.
    _hit = InteractiveHit();
    ClearInteractiveObject();
    // A click into empty space is dropped, not kept for the next object looked at.
    _inputClick = false;
    return;
  }
  _hit = InteractiveHit{hit->point, hit->normal, hit->distance, engine::Ref<engine::Object>(hit->object())};
  engine::Object* target = hit->object();
  _hitObject = engine::Ref<engine::Object>(target);

  // Hover begins afresh every frame, so tips that depend on state follow it.
  auto enters = CollectHandlers<IMouseInteractiveEnter>(*target);
  if (hasEnterObjects) ClearInteractiveObject();
  CurrentEnterObjects = std::move(enters);
  hasEnterObjects = true;
  // Loops over a copy, because a handler may call ClearInteractiveObject and empty the member
  // list.
  for (const auto& h : std::vector<EnterHandler>(CurrentEnterObjects))
    if (auto* e = h.get()) e->OnMouseInteractiveEnter();
  if (!CurrentEnterObjects.empty()) InteractiveManager::Instance()->Enters.Invoke(CurrentEnterObjects);
  // A hover handler may have destroyed what it looked at.
  if (_hitObject) {
    // Gathered while the object is known to exist; these are called by the next
    // ClearInteractiveObject, when the ray may be on something else.
    PrepareExitObjects = CollectHandlers<IMouseInteractiveExit>(*_hitObject);
    hasExitObjects = true;
  }

  if (_inputClick) {
    if (!hasClickObjects && _hitObject) {
      CurrentClickObjects = CollectHandlers<IMouseInteractiveClick>(*_hitObject);
      hasClickObjects = true;
    }
    for (const auto& h : std::vector<ClickHandler>(CurrentClickObjects))
      if (auto* c = h.get()) c->OnMouseInteractiveClick();
    if (!CurrentClickObjects.empty()) InteractiveManager::Instance()->Clicks.Invoke(CurrentClickObjects);
    _inputClick = false;
  }
}

void InteractiveMouseRay::ClearInteractiveObject() {
  CurrentEnterObjects.clear();
  hasEnterObjects = false;
  CurrentClickObjects.clear();
  hasClickObjects = false;
  if (hasExitObjects) {
    // Moved out and the flag cleared before any call, so a handler that clears again finds nothing
    // pending and no exit runs twice.
    std::vector<ExitHandler> exits = std::move(PrepareExitObjects);
    PrepareExitObjects.clear();
    hasExitObjects = false;
    for (const auto& h : exits)
      if (auto* e = h.get()) e->OnMouseInteractiveExit();
    if (!exits.empty()) InteractiveManager::Instance()->Exits.Invoke(exits);
  }
}

void InteractiveMouseRay::Reflect(engine::Archive& a) {
  InteractiveBehaviour::Reflect(a);
  a("rayOrigin", rayOrigin);
  // Endless is the default, and JSON has no word for it: left out, it stays endless.
  if (a.reading() || std::isfinite(rayDistance)) a("rayDistance", rayDistance);
  a("interactiveLayer", interactiveLayer);
}
