// Positional one-shots: a sound heard from a point of the scene, quieter with distance and placed
// between the speakers by its direction from the listener.
#pragma once

#include <glm/glm.hpp>

#include "engine/audio/source.h"
#include "engine/scene/object.h"

namespace engine {

// Marks where the player hears from (usually on the camera). Without one, the main camera hears.
class AudioListener final : public Component {
  ENGINE_TYPE(AudioListener, Component)
 public:
  // The first enabled listener on an active object, else the main camera's transform; nothing when
  // the scene has neither.
  static Transform* Current();
};

// Inverse-distance rolloff: full volume within `minDistance`, minDistance / distance beyond it,
// held at its value from `maxDistance` on.
struct Rolloff {
  float minDistance = 1.0f;
  float maxDistance = 50.0f;
};

struct Spatial {
  float attenuation = 1.0f;  // 0..1, multiplied into the sound's volume
  float pan = 0.0f;          // -1 left .. 1 right: the sine of the direction's angle off straight ahead
};

// How a sound at `position` reaches `listener` (nothing: as if at the listener, centre and full).
// A sound behind the listener pans as one in front at the mirrored place: stereo cannot tell them apart.
Spatial SpatialAt(const Transform* listener, const glm::vec3& position, const Rolloff& rolloff = {});

// Plays `clip` once as heard from `position` by the current listener, at `volume` before rolloff.
// Pan and attenuation are fixed when it starts. Nothing (and a warning) without a clip.
void PlayClipAtPoint(AudioClipAsset* clip, const glm::vec3& position, float volume = 1.0f,
                     const Rolloff& rolloff = {});

}  // namespace engine
