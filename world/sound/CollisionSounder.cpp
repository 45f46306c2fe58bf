/*
 * Start launches a routine that sets inited once the scene's opening steps are over, and contacts
 * before that are dropped. Later contacts that carry an impulse play a clip picked at random from
 * the list, through the shared audio component.
 */
#include "world/sound/CollisionSounder.h"

#include <algorithm>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"

void CollisionSounder::Start() { StartRoutine(Arm()); }

engine::Routine CollisionSounder::Arm() {
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
  co_await engine::WaitSeconds(engine::time().fixedDeltaTime);
  inited = true;
}

void CollisionSounder::OnCollisionEnter(engine::Collision& collision) {
  if (!inited) return;
  // The impulse only opens the gate; its strength does not reach the volume. With impulseScale at
  // 0.4 a light and a heavy hit both play at 0.4, and the default 3 is capped to 1.
  const float s = glm::length(collision.impulse) > 0.00001f ? impulseScale : 0.0f;
  // With any scale above a frame's length every contact with an impulse plays, at full volume from 1 on.
  if (!(engine::time().deltaTime < s)) return;
  AudioComponent* audio = GameEntry::Audio();
  if (!audio || _audioClips.empty()) return;
  engine::AudioClipAsset* clip =
      _audioClips[size_t(engine::Random::Get().Range(0, int(_audioClips.size())))].get();
  // An unset entry makes this hit silent; no other clip is tried.
  if (!clip) return;
  audio->PlaySound(clip, std::min(s, 1.0f));
  engine::Report("sound", "impact " + object().name);
}

void CollisionSounder::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_audioClips", _audioClips);
  a("impulseScale", impulseScale);
}
