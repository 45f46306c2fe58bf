// Particle effects played on demand (a muzzle flash, sparks where a shot lands): squares thrown from
// the object's position in a cone around its forward axis, that live a while, fall by gravity, and
// change colour and size as they age. The scene pass draws them facing the camera.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/render/particle_quad.h"
#include "engine/scene/object.h"

namespace engine {

// Local: particles ride along with the object as it moves; World: once thrown they stay behind.
enum class ParticleSpace { Local = 0, World = 1 };
ENGINE_ENUM_VALUES(ParticleSpace, Local, World)

class ParticleSystem final : public Behaviour {
  ENGINE_TYPE(ParticleSystem, Behaviour)
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  // Emission: `burstCount` at once when it plays, then `rateOverTime` a second while it plays.
  float duration = 1.0f;  // seconds of emission per play
  bool loop = false;      // emission starts over after `duration`
  bool playOnAwake = false;
  int burstCount = 10;
  float rateOverTime = 0.0f;
  int maxParticles = 1000;

  float startLifetime = 0.5f;  // seconds
  float startSpeed = 2.0f;     // units a second
  float startSize = 0.1f;      // units
  glm::vec4 startColor{1.0f};
  float coneAngle = 25.0f;  // half angle, degrees, around the forward axis (0: straight ahead)

  // At the end of a particle's life its colour is startColor x endColor and its size startSize x
  // endSize, changing evenly in between.
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float endSize = 1.0f;
  float gravityModifier = 0.0f;  // of the physics gravity
  ParticleSpace simulationSpace = ParticleSpace::Local;
  ParticleBlend blend = ParticleBlend::Additive;

  // Starts a new play: the burst now, then emission for `duration` (particles already alive live on).
  void Play();
  // Stops emitting; what was emitted lives its life out.
  void Stop();
  // Emitting, or with particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  void Clear() { particles_.clear(); }
  // Emits `count` particles now.
  void Emit(int count);
  // Ages, moves and emits by `dt` seconds; Update calls it with the scaled frame time.
  void Simulate(float dt);

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return int(particles_.size()); }
  // The particles as the renderer draws them (world space); appended to `out`.
  void AppendQuads(std::vector<ParticleQuad>& out) const;
  // The middle of the live particles in world space (the object's position when there are none).
  glm::vec3 worldCentre() const;

  void Awake() override;
  void Update() override;
  void Reflect(Archive& a) override;

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0.0f;    // seconds into the current play
  float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace engine
