/*
 * Runs a particle effect on the CPU. Play and Simulate add particles through Emit, Simulate also
 * ages, moves and removes them, and AppendQuads turns the live ones into world-space squares.
 * Positions and velocities stay in the simulation space, so code that crosses to or from world
 * space has to branch on it.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace engine {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(time().deltaTime); }

void ParticleSystem::Play() {
  emitting_ = true;
  elapsed_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Emit(int count) {
  Random& random = Random::Get();
  const Transform& t = transform();
  const bool world = simulationSpace == ParticleSpace::World;
  const glm::quat rotation = world ? t.rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 origin = world ? t.position() : glm::vec3(0.0f);
  const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  // Particles beyond maxParticles are dropped, not saved for later, and a count of 0 or less adds
  // none.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // Even over the cone's cap of the unit sphere, not bunched at its axis.
    float cosMax = std::cos(spread);
    // Slices of a sphere with equal height have equal area, so an even z spreads directions
    // evenly. A half angle of 60 degrees gives z from 0.5 to 1.
    float z = cosMax + (1.0f - cosMax) * random.Value();
    float around = random.Value() * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir(r * std::cos(around), r * std::sin(around), z);
    Particle p;
    p.position = origin;
    p.velocity = rotation * dir * startSpeed;
    // The floor keeps the division by lifetime in AppendQuads away from zero.
    p.lifetime = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  glm::vec3 fall = gravityModifier != 0.0f ? Physics::gravity() * gravityModifier : glm::vec3(0.0f);
  // Local particles fall along the world's down, seen in the object's axes.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.0f)
    fall = glm::inverse(transform().rotation()) * fall;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall * dt;
    p.position += p.velocity * dt;
  }
  // Comes before emission, so the dead free room under maxParticles and new particles start at age
  // 0, untouched by this step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  float before = elapsed_;
  elapsed_ += dt;
  float emitting = dt;
  if (elapsed_ >= duration) {
    if (loop && duration > 0.0f) {
      // Keeps the overshoot: with a duration of 1, an elapsed 1.2 becomes 0.2.
      elapsed_ = std::fmod(elapsed_, duration);
      Emit(burstCount);
    } else {
      // Only the part of the step inside the duration emits: from 0.9 with a step of 0.3 and a
      // duration of 1, that is 0.1 seconds.
      emitting = std::max(0.0f, duration - before);
      emitting_ = false;
    }
  }
  if (rateOverTime > 0.0f) {
    // The fraction is carried between steps: a rate of 10 with steps of 0.25 owes 2.5 and emits 2,
    // then owes 3.0 and emits 3.
    emitCarry_ += rateOverTime * emitting;
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
  }
}

void ParticleSystem::AppendQuads(std::vector<ParticleQuad>& out) const {
  const bool local = simulationSpace == ParticleSpace::Local;
  const glm::mat4 toWorld = local ? transform().localToWorld() : glm::mat4(1.0f);
  // A local system's particles grow and shrink with its object's scale.
  const float scale = local ? std::cbrt(std::fabs(glm::determinant(glm::mat3(toWorld)))) : 1.0f;
  for (const Particle& p : particles_) {
    float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    glm::vec4 tint = glm::mix(glm::vec4(1.0f), endColor, f);
    // `scale` is the cube root of the volume change, so an object scaled (1, 2, 4) doubles the
    // side and the square stays square.
    float size = startSize * glm::mix(1.0f, endSize, f) * scale;
    glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    out.push_back({at, size, startColor * tint});
  }
}

glm::vec3 ParticleSystem::worldCentre() const {
  if (particles_.empty()) return transform().position();
  glm::vec3 sum(0.0f);
  for (const Particle& p : particles_) sum += p.position;
  sum /= float(particles_.size());
  return simulationSpace == ParticleSpace::Local ? transform().TransformPoint(sum) : sum;
}

void ParticleSystem::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("duration", duration);
  a("loop", loop);
  a("playOnAwake", playOnAwake);
  a("burstCount", burstCount);
  a("rateOverTime", rateOverTime);
  a("maxParticles", maxParticles);
  a("startLifetime", startLifetime);
  a("startSpeed", startSpeed);
  a("startSize", startSize);
  a("startColor", startColor);
  a("coneAngle", coneAngle);
  a("endColor", endColor);
  a("endSize", endSize);
  a("gravityModifier", gravityModifier);
  a("simulationSpace", simulationSpace);
  a("blend", blend);
  // Limits are checked on reading only; the negated float tests catch NaN too.
  if (a.reading()) {
    if (burstCount < 0) a.Fail("burstCount", "must not be below 0");
    if (maxParticles < 0) a.Fail("maxParticles", "must not be below 0");
    if (!(rateOverTime >= 0.0f)) a.Fail("rateOverTime", "must not be below 0");
    if (!(startLifetime > 0.0f)) a.Fail("startLifetime", "must be above 0");
    if (!(duration >= 0.0f)) a.Fail("duration", "must not be below 0");
  }
}

}  // namespace engine
