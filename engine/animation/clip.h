// Key-framed clips of node transforms, as read from glTF files: each channel moves the translation,
// rotation or scale of one node, found by its path below the model's root.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

enum class ClipProperty { Translation, Rotation, Scale };
enum class ClipInterpolation { Linear, Step, CubicSpline };

struct ClipChannel {
  std::string path;  // of the node below the model's root: "Hips/Spine"
  ClipProperty property = ClipProperty::Translation;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  std::vector<float> times;  // seconds, rising
  // One per key (x, y, z, w for rotations); cubic splines keep three per key: in-tangent, value,
  // out-tangent.
  std::vector<glm::vec4> values;

  // The value at `seconds`, held at the first and last keys outside them.
  glm::vec4 Sample(float seconds) const;
};

struct AnimationClip {
  std::string name;
  float duration = 0.0f;  // the last key of any channel
  std::vector<ClipChannel> channels;

  // Empty when the channels are well formed; otherwise what is wrong with the first bad one.
  std::string Check() const;
};

inline glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
inline glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

}  // namespace engine
