/*
 * Binds a clip's channels to transforms once, then writes sampled values to them each time a pose
 * is applied. Blending pairs the channels of two poses on first use and keeps the pairing until
 * the next Bind.
 */
#include "engine/animation/pose.h"

#include "engine/core/log.h"

namespace engine {
namespace {

void Set(Transform& t, ClipProperty property, const glm::vec4& v) {
  switch (property) {
    case ClipProperty::Translation:
      t.localPosition = glm::vec3(v);
      break;
    case ClipProperty::Rotation:
      t.localRotation = ToQuat(v);
      break;
    case ClipProperty::Scale:
      t.localScale = glm::vec3(v);
      break;
  }
}

// No normalizing here: Sample already returns unit rotations for channels with keys. Weight 0
// gives `a`, 1 gives `b`.
glm::vec4 Mix(ClipProperty property, const glm::vec4& a, const glm::vec4& b, float w) {
  if (property != ClipProperty::Rotation) return a + (b - a) * w;
  return FromQuat(glm::slerp(ToQuat(a), ToQuat(b), w));
}

}  // namespace

// Keeps pointers to the clip and its channels, so the clip must outlive the binding.
void ClipPose::Bind(const AnimationClip& clip, Transform& root, const std::string& where) {
  Clear();
  clip_ = &clip;
  // The pairing is recognised by the other pose's address alone. Poses are reused for new clips,
  // so a rebind must forget it.
  matchedWith_ = nullptr;
  for (const ClipChannel& c : clip.channels) {
    Transform* t = root.Find(c.path);
    if (!t) {
      LogWarning(where + "clip '" + clip.name + "' moves '" + c.path + "', which is not below '" +
                 root.object().name + "'");
      continue;
    }
    channels_.push_back({&c, Ref<Object>(&t->object())});
  }
}

void ClipPose::Apply(float seconds) const {
  for (const Bound& b : channels_)
    if (Object* o = b.target.get()) Set(o->transform(), b.channel->property, b.channel->Sample(seconds));
}

void ClipPose::ApplyBlended(float seconds, const ClipPose& from, float fromSeconds, float weight) {
  if (matchedWith_ != &from) {
    // Matched once per fade: the same object and property in both clips.
    matchedWith_ = &from;
    // If ours move Hips and Head and `from` moves Head and Spine, all by rotation, match_ becomes
    // {-1, 0} and fromShared_ {1, 0}.
    match_.assign(channels_.size(), -1);
    fromShared_.assign(from.channels_.size(), 0);
    for (size_t i = 0; i < channels_.size(); ++i)
      for (size_t j = 0; j < from.channels_.size(); ++j)
        if (from.channels_[j].target.raw() == channels_[i].target.raw() &&
            from.channels_[j].channel->property == channels_[i].channel->property) {
          match_[i] = int(j);
          fromShared_[j] = 1;
          break;
        }
  }
  // Channels only `from` has are written at full strength, whatever the weight.
  for (size_t j = 0; j < from.channels_.size(); ++j)
    if (!fromShared_[j])
      if (Object* o = from.channels_[j].target.get())
        Set(o->transform(), from.channels_[j].channel->property,
            from.channels_[j].channel->Sample(fromSeconds));
  for (size_t i = 0; i < channels_.size(); ++i) {
    Object* o = channels_[i].target.get();
    // The target may have gone since Bind; its channel is then skipped.
    if (!o) continue;
    const ClipChannel& c = *channels_[i].channel;
    glm::vec4 to = c.Sample(seconds);
    if (match_[i] >= 0)
      to = Mix(c.property, from.channels_[size_t(match_[i])].channel->Sample(fromSeconds), to, weight);
    Set(o->transform(), c.property, to);
  }
}

}  // namespace engine
