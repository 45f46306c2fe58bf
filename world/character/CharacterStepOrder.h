// Where the character's parts run within a physics step (their types' kFixedOrder): the hub applies
// the displacement the others left, then gravity, jumping and movement write the next one, the
// ground check looks where the body now stands, and the footsteps read both. Other behaviours have
// order 0 and run before these.
#pragma once

namespace CharacterStepOrder {
constexpr int kHub = 100;
constexpr int kGravity = 110;
constexpr int kJumping = 120;
constexpr int kMovement = 130;
constexpr int kGroundCheck = 140;
constexpr int kFootsteps = 150;
}  // namespace CharacterStepOrder
