/*
 * Each fixed step refreshes Grounded and the velocity of the ground; Move, called from outside,
 * uses both to steer the body and then calls Jumping. Move and GroundCheck share the Grounded
 * flag, which a jump clears until the next check finds ground again.
 */
#include "extras/sidescroll/CharacterController2D.h"

#include "engine/data/archive.h"
#include "engine/math/math3d.h"
#include "engine/scene/world.h"

void CharacterController2D::Awake() {
  m_Rigidbody2D = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
}

void CharacterController2D::GroundCheck() {
  // Kept from the previous check so the landing event fires only on a change from air to ground.
  const bool wasGrounded = Grounded;
  Grounded = false;
  groundVelocity_ = glm::vec2(0.0f);
  engine::Object* check = m_GroundCheck.get();
  if (!check) return;
  const glm::vec2 at(check->transform().position());
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, k_GroundedRadius, m_WhatIsGround)) {
    // The character's own colliders may be on a ground layer and must not count as its floor.
    if (&c->object() == &object()) continue;
    // Only the first ground collider found can supply the velocity; if it has no body, the ground
    // counts as still.
    if (!Grounded)
      if (engine::Rigidbody2D* under = c->attachedRigidbody()) groundVelocity_ = under->velocity();
    Grounded = true;
    if (!wasGrounded) OnLandEvent.Invoke();
  }
}

void CharacterController2D::FixedUpdate() { GroundCheck(); }

void CharacterController2D::Move(float move, bool crouch, bool jump) {
  IsJumping = jump;
  // No standing up under a ceiling.
  if (!crouch)
    if (engine::Object* ceiling = m_CeilingCheck.get())
      crouch = engine::Physics2D::OverlapCircle(glm::vec2(ceiling->transform().position()), k_CeilingRadius,
                                                m_WhatIsGround) != nullptr;
  engine::Rigidbody2D* body = m_Rigidbody2D.get();
  // In the air without m_AirControl, crouch state, speed and facing stay as they are, but Jumping
  // below still runs.
  if (Grounded || m_AirControl) {
    if (crouch) {
      if (!Crouching) {
        Crouching = true;
        OnCrouchEvent.Invoke(true);
      }
      move *= m_CrouchSpeed;
      if (engine::Collider2D* c = m_CrouchDisableCollider.get()) c->SetEnabled(false);
    } else {
      if (engine::Collider2D* c = m_CrouchDisableCollider.get()) c->SetEnabled(true);
      if (Crouching) {
        Crouching = false;
        OnCrouchEvent.Invoke(false);
      }
    }
    if (body) {
      // Smoothed in the frame of what it stands on, so a moving platform carries it along.
      const glm::vec2 v = body->velocity();
      // A move of 1 on a platform going 2 aims for 12; crouching at 0.36 aims for 5.6. Vertical
      // speed is passed through, leaving gravity and jumps alone.
      const glm::vec3 target(move * 10.0f + groundVelocity_.x, v.y, 0.0f);
      const glm::vec3 smoothed =
          engine::SmoothDamp(glm::vec3(v, 0.0f), target, m_Velocity, m_MovementSmoothing,
                             std::numeric_limits<float>::infinity(), world().time.fixedDeltaTime);
      body->SetVelocity(glm::vec2(smoothed));
    }
    // A move of zero keeps the current facing.
    if ((move > 0 && !m_FacingRight) || (move < 0 && m_FacingRight)) Flip();
  }
  Jumping();
}

void CharacterController2D::Flip() {
  m_FacingRight = !m_FacingRight;
  // Negating keeps the authored size: 1.5 becomes -1.5.
  transform().localScale.x = -transform().localScale.x;
}

void CharacterController2D::Jumping() {
  engine::Rigidbody2D* body = m_Rigidbody2D.get();
  if (!body) return;
  // Tested before the ground jump, which clears Grounded; in the other order one call could apply
  // both forces.
  if (m_DoubleJump && IsJumping && !Grounded && !DoubleJumped) {
    body->AddForce({0.0f, m_DoubleJumpForce});
    DoubleJumped = true;
  }
  if (Grounded && IsJumping) {
    // Cleared at once, so another call before the next GroundCheck cannot add the ground force
    // again.
    Grounded = false;
    DoubleJumped = false;
    body->AddForce({0.0f, m_JumpForce});
  }
}

void CharacterController2D::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("m_JumpForce", m_JumpForce);
  a("m_DoubleJumpForce", m_DoubleJumpForce);
  a("m_CrouchSpeed", m_CrouchSpeed);
  a("m_MovementSmoothing", m_MovementSmoothing);
  a("m_AirControl", m_AirControl);
  a("m_DoubleJump", m_DoubleJump);
  a("m_WhatIsGround", m_WhatIsGround);
  a("m_GroundCheck", m_GroundCheck);
  a("m_CeilingCheck", m_CeilingCheck);
  a("m_CrouchDisableCollider", m_CrouchDisableCollider);
  a("k_GroundedRadius", k_GroundedRadius);
  a("k_CeilingRadius", k_CeilingRadius);
  a("OnLandEvent", OnLandEvent);
  a("m_FacingRight", m_FacingRight);
}
