/*
 * Turns a scene point into a volume factor and a pan relative to the current listener.
 * PlayClipAtPoint looks the listener up afresh on each call, computes both numbers once and hands
 * them to the audio system's point voice, so a sound already playing doesn't follow later
 * movement.
 */
#include "engine/audio/spatial.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/system.h"
#include "engine/core/log.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"

namespace engine {

Transform* AudioListener::Current() {
  for (AudioListener* l : World::current().FindAll<AudioListener>())
    if (l->enabled()) return &l->transform();
  if (Camera* cam = Camera::main()) return &cam->transform();
  return nullptr;
}

Spatial SpatialAt(const Transform* listener, const glm::vec3& position, const Rolloff& rolloff) {
  Spatial out;
  if (!listener) return out;
  const glm::vec3 local = listener->InverseTransformDirection(position - listener->position());
  const float distance = glm::length(local);
  // A NaN distance would pass through the clamp below, so a non-finite position is silent instead.
  if (!std::isfinite(distance)) return Spatial{0.0f, 0.0f};
  // The floor keeps the division off zero, and far may not fall below near, as std::clamp
  // requires. With 1 and 50, distance 4 gives 0.25 and distance 200 gives 0.02.
  const float near = std::max(rolloff.minDistance, 1e-4f);
  const float far = std::max(rolloff.maxDistance, near);
  out.attenuation = near / std::clamp(distance, near, far);
  // Right at the listener there is no direction: centre.
  out.pan = distance > 1e-4f ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
  return out;
}

void PlayClipAtPoint(AudioClipAsset* clip, const glm::vec3& position, float volume, const Rolloff& rolloff) {
  if (!clip) {
    LogWarning("audio: a sound at a point was asked to play no clip");
    return;
  }
  const Spatial s = SpatialAt(AudioListener::Current(), position, rolloff);
  AudioSystem::Get().pointVoice().PlayOneShot(clip->clip, volume * s.attenuation, s.pan);
}

}  // namespace engine
