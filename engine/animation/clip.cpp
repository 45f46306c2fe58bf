/*
 * Samples a channel at a given time and checks that a clip's channels are fit for sampling. Sample
 * indexes keys and values without testing their counts or order, so it relies on what Check
 * verifies.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rotations go the spherical way between normalized ends, so the result stays a unit quaternion;
// the rest is linear.
glm::vec4 Blend(ClipProperty property, const glm::vec4& a, const glm::vec4& b, float f) {
  if (property != ClipProperty::Rotation) return a + (b - a) * f;
  return FromQuat(glm::slerp(glm::normalize(ToQuat(a)), glm::normalize(ToQuat(b)), f));
}

}  // namespace

glm::vec4 ClipChannel::Sample(float seconds) const {
  const size_t keys = times.size();
  if (keys == 0) return glm::vec4(0.0f);
  const bool cubic = interpolation == ClipInterpolation::CubicSpline;
  // Cubic keys take three slots: key 2 has its in-tangent at 6, value at 7 and out-tangent at 8.
  auto value = [&](size_t k) { return cubic ? values[k * 3 + 1] : values[k]; };
  auto finish = [&](glm::vec4 v) {
    return property == ClipProperty::Rotation ? FromQuat(glm::normalize(ToQuat(v))) : v;
  };
  if (seconds <= times.front()) return finish(value(0));
  if (seconds >= times.back()) return finish(value(keys - 1));
  // The two returns above leave a time strictly inside the keys, so both `next` and `next - 1`
  // exist. Of keys sharing a time the last starts the span: times 0, 1, 1, 2 at 1 s give k = 2.
  const size_t next = size_t(std::upper_bound(times.begin(), times.end(), seconds) - times.begin());
  const size_t k = next - 1;
  const float span = times[next] - times[k];
  const float f = span > 0.0f ? (seconds - times[k]) / span : 1.0f;
  switch (interpolation) {
    case ClipInterpolation::Step:
      return finish(value(k));
    case ClipInterpolation::Linear:
      return Blend(property, value(k), value(next), f);
    case ClipInterpolation::CubicSpline: {
      // Hermite between the two keys, the tangents scaled by the span.
      const float f2 = f * f, f3 = f2 * f;
      glm::vec4 p0 = values[k * 3 + 1], m0 = values[k * 3 + 2] * span;
      glm::vec4 p1 = values[next * 3 + 1], m1 = values[next * 3] * span;
      // Half-way the weights are 0.5, 0.125, 0.5 and -0.125. The sum is not of unit length, so
      // rotations need finish.
      return finish((2 * f3 - 3 * f2 + 1) * p0 + (f3 - 2 * f2 + f) * m0 + (-2 * f3 + 3 * f2) * p1 +
                    (f3 - f2) * m1);
    }
  }
  return finish(value(k));
}

std::string AnimationClip::Check() const {
  for (const ClipChannel& c : channels) {
    const std::string where = "clip '" + name + "' channel on '" + c.path + "': ";
    if (c.times.empty()) return where + "no keys";
    const size_t per = c.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
    if (c.values.size() != c.times.size() * per)
      return where + std::to_string(c.values.size()) + " values for " + std::to_string(c.times.size()) +
             " keys";
    for (size_t i = 0; i < c.times.size(); ++i) {
      // NaN would pass the sign test alone, hence isfinite. Equal neighbouring times are accepted
      // below.
      if (!std::isfinite(c.times[i]) || c.times[i] < 0.0f) return where + "a key time is not a time";
      if (i > 0 && c.times[i] < c.times[i - 1]) return where + "key times out of order";
    }
  }
  return {};
}

}  // namespace engine
