// The 2D platformer body: ground and ceiling checks by circle overlaps, crouching, smoothed running,
// facing, and jumping with forces on its 2D rigid body.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"

class CharacterController2D : public engine::Behaviour {
  ENGINE_TYPE(CharacterController2D, engine::Behaviour)
 public:
  float m_JumpForce = 400.0f;
  float m_DoubleJumpForce = 200.0f;
  float m_CrouchSpeed = 0.36f;        // speed factor while crouching
  float m_MovementSmoothing = 0.05f;  // seconds
  bool m_AirControl = false;
  bool m_DoubleJump = false;
  uint32_t m_WhatIsGround = 0;  // layer mask
  engine::Ref<engine::Object> m_GroundCheck, m_CeilingCheck;
  engine::Ref<engine::Collider2D> m_CrouchDisableCollider;  // off while crouching
  float k_GroundedRadius = 0.2f;
  float k_CeilingRadius = 0.2f;
  engine::BoundEvent OnLandEvent;
  // Raised with the new crouch state when it changes (code listeners).
  engine::Multicast<bool> OnCrouchEvent;

  bool IsJumping = false;
  bool m_FacingRight = true;
  bool Grounded = false;
  bool Crouching = false;
  bool DoubleJumped = false;

  float JumpForce() const { return m_JumpForce; }
  float DoubleJumpForce() const { return m_DoubleJumpForce; }
  bool DoubleJump() const { return m_DoubleJump; }
  engine::Rigidbody2D* rigidbody2D() const { return m_Rigidbody2D.get(); }

  void Move(float move, bool crouch, bool jump);
  void Flip();
  virtual void Jumping();

  void Awake() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 protected:
  // Step 2 of the physics step: who stands on what; raises the landing once per ground collider.
  void GroundCheck();

  engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
  glm::vec3 m_Velocity{0.0f};       // smoothing state
  glm::vec2 groundVelocity_{0.0f};  // of the body under the feet, if it moves
};
