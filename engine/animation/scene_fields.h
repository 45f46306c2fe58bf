// Fields an animation track may key: an object's local position, rotation (Euler degrees) and scale, its
// active flag, the colours of lights, mesh renderers' materials and graphics, a canvas group's alpha, a
// rectangle's anchored position and size, a sprite's frame. Shared by the animator and the timeline's
// animation tracks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

struct AnimKey;
struct AnimTrack;

struct SceneField {
  const char* component;  // "Transform", "Object", "Light", "MeshRenderer", "Graphic", "CanvasGroup", ...
  const char* field;
  int size;                   // numbers a key holds
  const TypeInfo* (*type)();  // the component moved; nullptr for the object itself
  void (*set)(Object&, Component*, const float*);
  bool stepped = false;  // holds each key's value until the next
};

// Nothing when no such field can be keyed.
const SceneField* FindSceneField(std::string_view component, std::string_view field);

// The value at `seconds`: linear between keys (or the earlier key's, `stepped`), the first key before them
// and the last after them. Keys are in time order and hold the same count of numbers.
void SampleKeys(const std::vector<AnimKey>& keys, float seconds, float* out, bool stepped = false);

// One track bound to the object it moves.
struct SceneFieldBinding {
  const AnimTrack* track = nullptr;
  const SceneField* field = nullptr;
  Ref<Object> object;
  Ref<Component> component;  // when the field belongs to a component

  // Writes the track's value at `seconds`; nothing once the target is gone.
  void Apply(float seconds) const;
};

// Binds `track` (a scene field's track) on `target`. False, with the reason, when its keys do not fit the
// field or the target lacks what it moves.
bool BindSceneField(const AnimTrack& track, Object& target, SceneFieldBinding& out, std::string& why);

}  // namespace engine
