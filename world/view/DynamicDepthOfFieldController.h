// Depth of field that follows what the pointer points at, and snaps near while a held object is inspected.
#pragma once

#include "engine/render/post_process.h"
#include "engine/scene/object.h"

class InputManager;
class PickablesControllerOperation;

class DynamicDepthOfFieldController final : public engine::Behaviour {
  ENGINE_TYPE(DynamicDepthOfFieldController, engine::Behaviour)
 public:
  engine::Ref<engine::VolumeProfile> volume;
  float watchDistance = 2.0f;  // focus distance while inspecting
  float focusSpeed = 8.0f;
  engine::DepthOfField* _depthOfField = nullptr;  // the override found in the profile
  bool watched = false;                           // the inspect input is held

  void SetWatched(bool status) { watched = status; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  // The distance wanted this frame: the inspect distance, else what the pointer's ray hits first.
  float WantedDistance() const;

  engine::Ref<InputManager> hub_;
  PickablesControllerOperation* pickOperation_ = nullptr;
};
