// Turns or moves a scene object with the device's tilt, in the late phase of every frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

enum class MotionAxial { All = 1, None = 2, x = 3, y = 4, z = 5 };
ENGINE_ENUM_VALUES(MotionAxial, All, None, x, y, z)

enum class MotionMode { Postion = 1, Rotation = 2, All = 3 };
ENGINE_ENUM_VALUES(MotionMode, Postion, Rotation, All)

struct SetUp {
  float sensitivity = 15.0f;
  float maxturnSpeed = 35.0f;
  float maxTilt = 35.0f;
  float posRate = 1.5f;
  void Reflect(engine::Archive& a);
};

class MobileScreenOrientation final : public engine::Behaviour {
  ENGINE_TYPE(MobileScreenOrientation, engine::Behaviour)
 public:
  MotionAxial motionAxial1 = MotionAxial::y;
  MotionAxial motionAxial2 = MotionAxial::None;
  MotionMode motionMode = MotionMode::Rotation;
  SetUp setUp;
  engine::Ref<engine::Object> tager;    // the object to move; nothing happens without it
  glm::vec3 ReversePosition{1.0f};      // per-axis sign or weight
  glm::vec3 m_MobileOrientation{0.0f};  // the last raw acceleration
  glm::vec3 m_tagerPos{0.0f};           // target position
  glm::vec3 m_tagerTransform{0.0f};     // target angles in degrees
  engine::RectTransform* rectTransform = nullptr;

  void Awake() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};
