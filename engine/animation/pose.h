// A clip's channels bound to the transforms they move, sampled alone or blended with another clip's.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"

namespace engine {

class ClipPose {
 public:
  // Binds each channel to the transform at its path below `root`; a channel whose node is missing is
  // logged (`where` names the animator and state) and left out.
  void Bind(const AnimationClip& clip, Transform& root, const std::string& where);
  void Clear() {
    channels_.clear();
    clip_ = nullptr;
  }
  const AnimationClip* clip() const { return clip_; }

  // Every channel's value at `seconds`.
  void Apply(float seconds) const;
  // A cross-fade `weight` of the way from `from` (at `fromSeconds`) to this pose (at `seconds`): what
  // both move is blended, what only one moves takes that one's value.
  void ApplyBlended(float seconds, const ClipPose& from, float fromSeconds, float weight);

 private:
  struct Bound {
    const ClipChannel* channel = nullptr;
    Ref<Object> target;
  };
  const AnimationClip* clip_ = nullptr;
  std::vector<Bound> channels_;
  std::vector<int> match_;        // per channel: the same transform and property in `from`, or -1
  std::vector<char> fromShared_;  // per channel of `from`: matched by one of ours
  const ClipPose* matchedWith_ = nullptr;
};

}  // namespace engine
