/*
 * Makes the character's component types known to the engine's type registry in a single call.
 * CharacterBehaviour is listed ahead of gravity, jumping and movement, which derive from it;
 * GroundCheck derives from engine::Behaviour directly.
 */
#include "world/character/Register.h"

#include "engine/core/type.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/character/CharacterColliderHitController.h"
#include "world/character/CharacterGravity.h"
#include "world/character/CharacterJumping.h"
#include "world/character/CharacterMovement.h"
#include "world/character/GroundCheck.h"

void RegisterCharacterTypes() {
  engine::Types::Register<CharacterBehaviour>();
  engine::Types::Register<CharacterBehaviourController>();
  engine::Types::Register<CharacterColliderHitController>();
  engine::Types::Register<CharacterGravity>();
  engine::Types::Register<CharacterJumping>();
  engine::Types::Register<CharacterMovement>();
  engine::Types::Register<GroundCheck>();
}
