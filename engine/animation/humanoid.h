// Humanoid bones: the parts of a human skeleton code asks for (aiming turns the spine and chest),
// mapped per model to the names of its joints.
#pragma once

#include <string>

#include "engine/core/enum_values.h"
#include "engine/data/archive.h"

namespace engine {

enum class HumanoidBone {
  Hips = 0,
  LeftUpperLeg = 1,
  RightUpperLeg = 2,
  LeftLowerLeg = 3,
  RightLowerLeg = 4,
  LeftFoot = 5,
  RightFoot = 6,
  Spine = 7,
  Chest = 8,
  Neck = 9,
  Head = 10,
  LeftShoulder = 11,
  RightShoulder = 12,
  LeftUpperArm = 13,
  RightUpperArm = 14,
  LeftLowerArm = 15,
  RightLowerArm = 16,
  LeftHand = 17,
  RightHand = 18,
};
ENGINE_ENUM_VALUES(HumanoidBone, Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot,
                   RightFoot, Spine, Chest, Neck, Head, LeftShoulder, RightShoulder, LeftUpperArm,
                   RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand)

// One line of a model's bone map: which joint (by node name) plays that humanoid bone.
struct HumanoidBoneName {
  HumanoidBone bone = HumanoidBone::Hips;
  std::string joint;
  void Reflect(Archive& a) {
    a("bone", bone);
    a("joint", joint);
    if (a.reading() && joint.empty()) a.Fail("joint", "names no joint");
  }
};

}  // namespace engine
