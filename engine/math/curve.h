// Key-framed curves: cubic Hermite segments between keys with their own in and out tangents.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

class Archive;

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key
  float outTangent = 0.0f;  // slope leaving it
  void Reflect(Archive& a);
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // Before the first key the first value, after the last key the last value; no keys: 0.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  // The time of the last key (0 without keys).
  float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  void Reflect(Archive& a);

 private:
  void Sort();
  std::vector<Keyframe> keys_;  // by time
};

}  // namespace engine
