// Turns the upper body's bones, after the animation has posed them, so that the gun points at the
// target; a target far behind or very near pulls the aim back toward straight ahead.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/humanoid.h"
#include "engine/data/archive.h"
#include "engine/scene/object.h"

struct HumanBone {
  engine::HumanoidBone bone = engine::HumanoidBone::Spine;
  float weight = 1.0f;
  void Reflect(engine::Archive& a) {
    a("bone", bone);
    a("weight", weight);
  }
};

class AimIK : public engine::Behaviour {
  ENGINE_TYPE(AimIK, engine::Behaviour)
 public:
  engine::Ref<engine::Object> targetTransform;
  engine::Ref<engine::Object> aimTransform;  // normally the muzzle
  int iterations = 10;
  float weight = 1.0f;
  float angleLimit = 90.0f;
  float distanceLimit = 1.5f;
  std::vector<HumanBone> humanBones;
  std::vector<engine::Transform*> boneTransforms;  // resolved at start; null where the model lacks one

  void SetTargetTransform(engine::Object* target) { targetTransform = engine::Ref<engine::Object>(target); }
  void SetAimTransform(engine::Object* aim) { aimTransform = engine::Ref<engine::Object>(aim); }
  glm::vec3 GetTargetPosition() const;

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};
