/*
 * Each fixed step on the ground advances a timer by an amount taken from the body's direction of
 * movement, and a footstep is due when the timer reaches intervalTime. The sound set is found by
 * repeating the ground check's own queries and looking for a footstep sounder on the colliders,
 * with the default set as the fallback. The same direction figure sets both the pace and the
 * volume.
 */
#include "world/sound/CharacterMovementSounder.h"

#include <cmath>
#include <vector>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "world/character/GroundCheck.h"
#include "world/input/InputManager.h"
#include "world/sound/FootStepSounder.h"

namespace {

// The colliders one ground-check configuration sees, in the order its query gives them.
std::vector<engine::Collider*> Collect(const GroundCheckConfig& config) {
  std::vector<engine::Collider*> out;
  const engine::Object* checker = config.groundChecker.get();
  // Without a checker the list stays empty, and the caller goes on to the next configuration.
  if (!checker) return out;
  const engine::Transform& t = checker->transform();
  const glm::vec3 at = t.position();
  switch (config.checkType) {
    case GroundCheckType::Ray:
      // Every hit, not only the nearest: a rug on a floor is found under or over it.
      for (const engine::RaycastHit& hit :
           engine::Physics::RaycastAll(at, -t.up(), config.length, config.groundLayer))
        out.push_back(hit.collider);
      break;
    case GroundCheckType::Box:
      // The identity rotation keeps the box on the world axes however the checker is turned,
      // unlike the ray, which follows the checker's own down.
      out = engine::Physics::OverlapBox(at, glm::vec3(config.length), glm::quat(1, 0, 0, 0),
                                        config.groundLayer);
      break;
    case GroundCheckType::Sphere:
      out = engine::Physics::OverlapSphere(at, config.length, config.groundLayer);
      break;
  }
  return out;
}

}  // namespace

SoundConfig* CharacterMovementSounder::TryGetFootStepSounder() const {
  const CharacterBehaviourController* hub = behaviourController.get();
  const GroundCheck* check = hub ? hub->GroundCheck() : nullptr;
  if (!check) return nullptr;
  for (const GroundCheckConfig& config : check->GroundCheckConfigs()) {
    const std::vector<engine::Collider*> found = Collect(config);
    // Walked from last to first, so the last collider in the query's order that has a sounder
    // decides. A sounder with no set ends the search too, and the caller then uses the default.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
      if (!*it) continue;
      if (const FootStepSounder* sounder = (*it)->object().GetComponent<FootStepSounder>())
        return sounder->GetSoundConfig();
    }
  }
  return nullptr;
}

void CharacterMovementSounder::FixedUpdate() {
  const InputManager* input = InputManager::Instance();
  // This return and the next leave currentTime alone, so progress towards a step survives disabled
  // input and time in the air.
  if (input && input->Disable()) return;
  const CharacterBehaviourController* hub = behaviourController.get();
  if (!hub || !hub->IsGrounded()) return;

  SoundConfig* set = TryGetFootStepSounder();
  if (!set) set = defaultWalkSound.get();
  currentSoundConfig = engine::Ref<SoundConfig>(set);

  // The grounded push into the floor is part of the displacement, so walking straight gives a
  // below 1 (a step about every 1.2 s at the default speed and gravity); a diagonal up to 1.41.
  const glm::vec3 v = hub->Velocity;
  const float length = glm::length(v);
  // A body at rest gets a zero direction instead of a division by zero; a is then 0 and the timer
  // stands still.
  const glm::vec3 n = length > 0.00001f ? v / length : glm::vec3(0.0f);
  // Direction counts, not speed: a velocity of (3, -4, 0) gives (0.6, -0.8, 0), so a is 0.6, the
  // timer gains 0.3 a second and an interval of 0.5 takes about 1.7 s.
  const float a = std::abs(n.x) + std::abs(n.z);
  if (a > 0) currentTime += a * 0.5f * engine::time().fixedDeltaTime;
  if (currentTime < intervalTime) return;

  AudioComponent* audio = GameEntry::Audio();
  if (set && audio) {
    engine::AudioClipAsset* clip =
        engine::time().frameCount % 2 != 0 ? set->GetNextClip() : set->GetRandomClip();
    if (clip) {
      audio->PlaySound(clip, a * 0.5f);
      engine::Report("sound", "footstep " + set->name);
    }
  }
  // Reset even when nothing could be played, so the next try comes a full interval later.
  currentTime = 0;
}

void CharacterMovementSounder::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("behaviourController", behaviourController);
  a("defaultWalkSound", defaultWalkSound);
  a("intervalTime", intervalTime);
  a("index", index);
}
