/*
 * Evaluates a curve through keys that the constructor, SetKeys and reading from an archive all
 * leave sorted by time, because Evaluate finds its segment by binary search.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

#include "engine/data/archive.h"

namespace engine {

void Keyframe::Reflect(Archive& a) {
  a("time", time);
  a("value", value);
  a("inTangent", inTangent);
  a("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  Sort();
}

void AnimationCurve::Sort() {
  // Content may list keys in any order; evaluation walks them by time.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
}

void AnimationCurve::Reflect(Archive& a) {
  a("keys", keys_);
  if (a.reading()) Sort();
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty() || std::isnan(t)) return keys_.empty() ? 0.0f : keys_.front().value;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The two returns above leave t strictly between the first and last key, so both neighbours
  // exist. Of several keys at the same time the last one starts the segment, which makes the curve
  // jump there.
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float span = k1.time - k0.time;
  if (!(span > 0.0f)) return k1.value;
  float s = (t - k0.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // An endless tangent is a step: the curve holds the earlier value up to the next key.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
  // flat tangents, keys (0, 0) and (2, 10) give 5 at t = 1.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
