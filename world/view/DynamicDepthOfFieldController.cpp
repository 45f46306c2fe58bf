/*
 * Eases the focus distance of a volume profile toward a goal chosen anew each frame. Start finds
 * the depth of field override and listens for the inspect input, whose event only flips a flag.
 * Update then asks WantedDistance for the goal and writes the result into the profile.
 */
#include "world/view/DynamicDepthOfFieldController.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"

void DynamicDepthOfFieldController::Start() {
  engine::VolumeProfile* profile = volume.get();
  _depthOfField = profile ? profile->TryGetDepthOfField() : nullptr;
  if (InputManager* hub = InputManager::Instance()) {
    hub_ = engine::Ref<InputManager>(hub);
    pickOperation_ = hub->GetOperation<PickablesControllerOperation>();
    pickOperation_->OnWatchingObject.Add(
        engine::Delegate<void(bool)>(this, &DynamicDepthOfFieldController::SetWatched));
  }
}

void DynamicDepthOfFieldController::OnDestroy() {
  // The hub may have gone first when the application quits: its operations went with it.
  if (pickOperation_ && hub_)
    pickOperation_->OnWatchingObject.Remove(
        engine::Delegate<void(bool)>(this, &DynamicDepthOfFieldController::SetWatched));
  pickOperation_ = nullptr;
}

// Falls back to watchDistance when there is no main camera or the ray hits nothing, so the focus
// always has a finite goal.
float DynamicDepthOfFieldController::WantedDistance() const {
  if (watched) return watchDistance;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return watchDistance;
  // The pointer in screen pixels, through the camera's own picture (it may draw into a smaller texture).
  const engine::Screen& screen = engine::Screen::Get();
  glm::vec2 pointer = engine::Input::Get().mousePosition();
  glm::vec2 viewport(screen.width() > 0 ? pointer.x / float(screen.width()) : 0.5f,
                     screen.height() > 0 ? pointer.y / float(screen.height()) : 0.5f);
  const glm::vec4& r = cam->rect;
  // Rescales from the whole screen to the camera's rectangle, with its width in z and height in w.
  // With x = 0.5 and width 0.5, a pointer at 0.75 of the screen becomes 0.5. The floor of 1e-6
  // prevents division by zero.
  glm::vec2 inCamera((viewport.x - r.x) / std::max(r.z, 1e-6f), (viewport.y - r.y) / std::max(r.w, 1e-6f));
  engine::Ray ray = cam->ViewportPointToRay(inCamera);
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray.origin, ray.direction);
  return hit ? hit->distance : watchDistance;
}

void DynamicDepthOfFieldController::Update() {
  // The profile is an asset: it may have been let go with its scene.
  if (!_depthOfField || !volume) return;
  const float wanted = WantedDistance();
  // The clamp to 1 stops a long frame from overshooting the goal. At speed 8 and a 0.025 s frame k
  // is 0.2, so a focus of 2 with a goal of 10 moves to 3.6.
  const float k = std::clamp(engine::time().deltaTime * focusSpeed, 0.0f, 1.0f);
  _depthOfField->focusDistance += (wanted - _depthOfField->focusDistance) * k;
  _depthOfField->blurStart = _depthOfField->focusDistance;
}

void DynamicDepthOfFieldController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("volume", volume);
  a("watchDistance", watchDistance);
  a("focusSpeed", focusSpeed);
}
