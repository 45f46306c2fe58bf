// Post-processing as content: a volume profile holds overrides (depth of field), and a volume in the
// scene puts a profile into effect for the cameras that post-process.
#pragma once

#include "engine/data/asset.h"
#include "engine/scene/object.h"

namespace engine {

// The depth-of-field override of a profile. Distances in world units along the view axis: sharp at
// `focusDistance`, blurring beyond `blurStart` to the full `maxRadius` (pixels of a 720-pixel-high
// picture) `blurRange` further on, and nearer than the focus distance as things come closer.
struct DepthOfField {
  bool active = false;
  float focusDistance = 10.0f;
  float blurStart = 10.0f;
  float blurRange = 10.0f;
  float maxRadius = 6.0f;

  void Reflect(Archive& a);
};

class VolumeProfile final : public Asset {
  ENGINE_TYPE(VolumeProfile, Asset)
 public:
  DepthOfField depthOfField;

  // The depth-of-field override when the profile has an active one, else nothing.
  DepthOfField* TryGetDepthOfField() { return depthOfField.active ? &depthOfField : nullptr; }

  void Reflect(Archive& a) override;
};

// Puts its profile into effect everywhere. Of several, the enabled one with the highest priority wins
// (equal priorities: the first made).
class Volume final : public Component {
  ENGINE_TYPE(Volume, Component)
 public:
  Ref<VolumeProfile> profile;
  float priority = 0.0f;

  // The profile in effect now, or nothing.
  static VolumeProfile* Current();

  void Reflect(Archive& a) override;
};

void RegisterPostProcessTypes();

}  // namespace engine
