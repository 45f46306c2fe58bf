// Plays an impact sound when its object is hit, once the scene has settled after loading.
#pragma once

#include <vector>

#include "engine/audio/source.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"

class CollisionSounder : public engine::Behaviour {
  ENGINE_TYPE(CollisionSounder, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::AudioClipAsset>> _audioClips;
  float impulseScale = 3.0f;
  bool inited = false;  // contacts before this are the scene settling, and silent

  void Start() override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Arm();
};
