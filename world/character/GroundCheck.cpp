/*
 * Runs the configured tests in list order each physics step and stores whether one found ground. A
 * miss writes false and goes on, a hit writes true and stops, so a miss followed by a hit ends as
 * true. If no entry can be tested, as with an empty list or only null checkers, the earlier value
 * stays.
 */
#include "world/character/GroundCheck.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"

void GroundCheckConfig::Reflect(engine::Archive& a) {
  a("groundChecker", groundChecker);
  a("checkType", checkType);
  a("length", length);
  a("groundLayer", groundLayer);
}

void GroundCheck::Check() {
  for (const GroundCheckConfig& config : groundCheckConfigs) {
    engine::Object* checker = config.groundChecker.get();
    if (!checker) continue;  // nowhere to test from
    const engine::Transform& t = checker->transform();
    glm::vec3 at = t.position();
    bool found;
    switch (config.checkType) {
      case GroundCheckType::Sphere:
        found = !engine::Physics::OverlapSphere(at, config.length, config.groundLayer).empty();
        break;
      case GroundCheckType::Box:
        // The box keeps to the world's axes whatever the checker's rotation, whereas the ray below
        // follows the checker's own down direction.
        found = !engine::Physics::OverlapBox(at, glm::vec3(config.length), glm::quat(1, 0, 0, 0),
                                             config.groundLayer)
                     .empty();
        break;
      case GroundCheckType::Ray:
        found = engine::Physics::Raycast(at, -t.up(), config.length, config.groundLayer).has_value();
        break;
      default:
        continue;  // an unknown kind tests nothing and leaves the value as it was
    }
    isGrounded_ = found;
    if (found) return;
  }
}

void GroundCheck::FixedUpdate() { Check(); }

void GroundCheck::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("groundCheckConfigs", groundCheckConfigs);
}
