// The enemy's sight: a few times a second, what stands within reach, no higher than its height above
// the sensor, inside its angle either side of ahead, with nothing on the blocking layers in between.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/object.h"

class AISensor : public engine::Behaviour {
  ENGINE_TYPE(AISensor, engine::Behaviour)
 public:
  static constexpr int kBufferSize = 50;

  float distance = 10.0f;
  float angle = 30.0f;  // degrees either side of ahead
  float height = 1.0f;
  float characterHeight = 1.5f;
  glm::vec4 meshcolor{1.0f, 0.0f, 0.0f, 1.0f};
  int scanFrequency = 30;  // scans a second
  uint32_t layers = engine::kAllLayers;
  uint32_t occlusionLayers = 0;
  // Seen at the last scan; an object with several colliders shows as often.
  std::vector<engine::Object*> Objects;
  std::vector<engine::Collider*> _colliders;
  int count = 0;
  float scanInterval = 0.0f;
  float scanTimer = 0.0f;

  bool seesAnything() const { return !Objects.empty(); }
  bool Sees(const engine::Object* o) const;
  bool IsInSight(const engine::Object& o) const;
  void Scan();

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;
};
