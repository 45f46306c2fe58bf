// Whether the body stands on ground: a list of sphere, box or ray tests, the first that holds wins.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "world/character/CharacterStepOrder.h"

enum class GroundCheckType { Sphere = 0, Box = 1, Ray = 2 };
ENGINE_ENUM_VALUES(GroundCheckType, Sphere, Box, Ray)

struct GroundCheckConfig {
  engine::Ref<engine::Object> groundChecker;  // where to test
  GroundCheckType checkType = GroundCheckType::Sphere;
  float length = 0.0f;  // sphere radius, box half-size or ray length
  uint32_t groundLayer = 0;
  void Reflect(engine::Archive& a);
};

class GroundCheck : public engine::Behaviour {
  ENGINE_TYPE(GroundCheck, engine::Behaviour)
 public:
  static constexpr int kFixedOrder = CharacterStepOrder::kGroundCheck;

  bool IsGrounded() const { return isGrounded_; }
  void IsGrounded(bool value) { isGrounded_ = value; }
  std::vector<GroundCheckConfig>& GroundCheckConfigs() { return groundCheckConfigs; }
  const std::vector<GroundCheckConfig>& GroundCheckConfigs() const { return groundCheckConfigs; }

  // One pass over the configurations (what every physics step runs).
  void Check();

  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

  std::vector<GroundCheckConfig> groundCheckConfigs;

 private:
  bool isGrounded_ = false;
};
