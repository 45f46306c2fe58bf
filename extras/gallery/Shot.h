// One shot of a gun, the player's or an enemy's: the muzzle flashes, a visible bullet flies off, the
// hit itself is instant along the muzzle, and the shot sounds where it left.
#pragma once

#include <string>

namespace engine {
class AudioSource;
class ParticleSystem;
class Template;
class Transform;
class World;
}  // namespace engine

struct ShotSetup {
  engine::Transform& muzzle;
  engine::ParticleSystem* flash = nullptr;
  engine::Template* bullet = nullptr;
  float bulletVelocity = 0.0f;
  float removalTime = 0.0f;  // seconds of game time a bullet lives
  engine::AudioSource* sound = nullptr;
};

// What the shot struck, for the report lines: "hit NAME PART" (the health's object, the hit box's) or
// "miss".
std::string FireShot(engine::World& world, const ShotSetup& shot);
