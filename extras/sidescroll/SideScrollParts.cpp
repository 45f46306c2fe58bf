/*
 * Connects the player's state to sound, animation and physics settings. The sounder hears jumps
 * through the controller's OnJumped but polls MoveAxis and Grounded for steps, while the animator
 * driver polls each Update. The spawner acts when called, and the collider surface is applied
 * once, in Awake.
 */
#include "extras/sidescroll/SideScrollParts.h"

#include <cmath>

#include "engine/data/archive.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "extras/sidescroll/PlayerController2D.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"

void Player2DMovementSounder::Start() {
  if (PlayerController2D* c = controller.get()) {
    c->OnJumped.Add({this, &Player2DMovementSounder::OnJump});
    // The public controller may be pointed elsewhere later, so OnDestroy unsubscribes from the one
    // remembered here.
    subscribed_ = controller;
  }
}

void Player2DMovementSounder::OnDestroy() {
  if (PlayerController2D* c = subscribed_.get()) c->OnJumped.Remove({this, &Player2DMovementSounder::OnJump});
}

void Player2DMovementSounder::FixedUpdate() {
  PlayerController2D* c = controller.get();
  SoundConfig* steps = moveSound.get();
  // An interval of 0 turns step sounds off and also keeps the modulo below from dividing by zero.
  if (!c || !steps || intervalFrame == 0) return;
  if (std::fabs(c->MoveAxis) < 0.01f || !c->Grounded) return;
  // With an interval of 10, only frames 0, 10, 20 and so on pass.
  if (unsigned(world().time.frameCount) % intervalFrame != 0) return;
  if (AudioComponent* audio = GameEntry::Audio())
    if (engine::AudioClipAsset* clip = steps->GetNextClip()) audio->PlaySound(clip, std::fabs(c->MoveAxis));
}

void Player2DMovementSounder::OnJump() {
  SoundConfig* sounds = jumpSound.get();
  if (!sounds) return;
  if (AudioComponent* audio = GameEntry::Audio())
    if (engine::AudioClipAsset* clip = sounds->GetRandomClip()) audio->PlaySound(clip, 1.0f);
}

void Player2DMovementSounder::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("moveSound", moveSound);
  a("jumpSound", jumpSound);
  a("controller", controller);
  a("intervalFrame", intervalFrame);
}

void PlayerAnimator2D::Update() {
  engine::Animator* anim = animator.get();
  PlayerController2D* c = controller.get();
  if (!anim || !c) return;
  const bool still = std::fabs(c->MoveAxis) < 0.01f;
  // The animator runs only on the ground, and not while crouching still: crouched with axis 0 it
  // is off, crouched with axis 0.5 it is on. The parameters below are set either way.
  anim->SetEnabled(c->Grounded && !(c->Crouching && still));
  anim->SetFloat(movementParameterName, std::fabs(c->MoveAxis));
  anim->SetBool(crouchParameterName, c->Crouching);
}

void PlayerAnimator2D::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("animator", animator);
  a("controller", controller);
  a("movementParameterName", movementParameterName);
  a("crouchParameterName", crouchParameterName);
}

engine::Object* ParticleSpawner::SpawnOnCurrentPosition(engine::Template* particle) {
  if (!particle) return nullptr;
  engine::Object* made = engine::Instantiate(*particle);
  if (!made) return nullptr;
  made->transform().SetPosition(transform().position());
  // glm's constructor takes w first, so this is the identity rotation.
  made->transform().SetRotation(glm::quat(1, 0, 0, 0));
  return made;
}

void ColliderSurface2D::Awake() {
  engine::Collider2D* c = collider2D.get();
  if (!c) c = GetComponent<engine::Collider2D>();
  if (!c) return;
  // Replaces the whole material with a copy of the two values, so changing the fields after Awake
  // does not alter the collider.
  c->sharedMaterial = engine::PhysicsMaterial2D{friction, bounciness};
}

void ColliderSurface2D::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("friction", friction);
  a("bounciness", bounciness);
  a("collider2D", collider2D);
}
