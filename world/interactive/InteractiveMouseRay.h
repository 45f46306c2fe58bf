// The look ray: each frame it finds what the player looks at and gives it hover, click and leave calls.
#pragma once

#include <limits>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/ray.h"
#include "engine/render/scene_components.h"
#include "world/interactive/InteractiveHandlers.h"

class InteractiveClickOperation;

// The hover state the look ray keeps between frames.
class InteractiveBehaviour : public engine::Behaviour {
  ENGINE_TYPE(InteractiveBehaviour, engine::Behaviour)
 public:
  // Present (non-empty optional) in every frame whose ray hit something.
  bool hasEnterObjects = false;
  std::vector<EnterHandler> CurrentEnterObjects;
  bool hasClickObjects = false;
  std::vector<ClickHandler> CurrentClickObjects;
  bool hasExitObjects = false;
  std::vector<ExitHandler> PrepareExitObjects;
};

// The last hit: a miss leaves distance 0 and no object.
struct InteractiveHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  engine::Ref<engine::Object> object;
};

class InteractiveMouseRay final : public InteractiveBehaviour {
  ENGINE_TYPE(InteractiveMouseRay, InteractiveBehaviour)
 public:
  engine::Ref<engine::Object> rayOrigin;  // optional: cast along its forward instead of the view centre
  float rayDistance = std::numeric_limits<float>::infinity();
  uint32_t interactiveLayer = engine::kDefaultRaycastLayers;

  const InteractiveHit& Hit() const { return _hit; }
  bool IsHitInteractiveObject() const { return hasEnterObjects; }
  engine::Object* HitObject() const { return _hitObject.get(); }
  const engine::Ray& CameraRay() const { return cameraRay; }
  // Ends the current hover: exit calls for what was hovered.
  void ClearInteractiveObject();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnClick() { _inputClick = true; }

  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::Object> _hitObject;
  InteractiveHit _hit;
  InteractiveClickOperation* _clickOperation = nullptr;
  engine::Ref<engine::Behaviour> _clickHub;  // the input hub that owns the operation
  bool _inputClick = false;
  engine::Ray cameraRay;
};
