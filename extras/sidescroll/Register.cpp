/*
 * Registers the side-scroll behaviours with the engine's type table, then binds chosen member
 * functions to text names. It creates no objects; it only fills the table, so it has to run before
 * anything looks these types or names up.
 */
#include "extras/sidescroll/Register.h"

#include "engine/core/type.h"
#include "extras/sidescroll/AsianGameInteractiveUI.h"
#include "extras/sidescroll/CharacterController2D.h"
#include "extras/sidescroll/LevelLogic_Quorl.h"
#include "extras/sidescroll/PathTween.h"
#include "extras/sidescroll/PlayerController2D.h"
#include "extras/sidescroll/SideScrollParts.h"

void RegisterSideScrollTypes() {
  using engine::Types;
  Types::Register<CharacterController2D>();
  Types::Register<PlayerController2D>();
  Types::Register<LevelLogic_Quorl>();
  Types::Register<LevelEventHandler_Quorl>();
  Types::Register<PathTween>();
  Types::Register<Player2DMovementSounder>();
  Types::Register<PlayerAnimator2D>();
  Types::Register<ParticleSpawner>();
  Types::Register<ColliderSurface2D>();
  Types::Register<AsianGameInteractiveUI>();
  // The compiler checks the member pointer but not the text beside it. Renaming a C++ method
  // leaves its bound name as it was, and changing the text breaks whatever refers to the old name.
  Types::Method<AsianGameInteractiveUI>("ResetGame", &AsianGameInteractiveUI::ResetGame);
  Types::Method<AsianGameInteractiveUI>("StopBackGroundMusic", &AsianGameInteractiveUI::StopBackGroundMusic);
  Types::Method<AsianGameInteractiveUI>("SetDirX", &AsianGameInteractiveUI::SetDirX);
  Types::Method<AsianGameInteractiveUI>("SetJump", &AsianGameInteractiveUI::SetJump);
  Types::Method<AsianGameInteractiveUI>("SetIsGrounded", &AsianGameInteractiveUI::SetIsGrounded);
  Types::Method<LevelLogic_Quorl>("ReSpawn", &LevelLogic_Quorl::ReSpawn);
  Types::Method<LevelLogic_Quorl>("GameOver", &LevelLogic_Quorl::GameOver);
  // StartPathTween takes a std::function and is not bound here; StartTween is the bound way to
  // start.
  Types::Method<PathTween>("StartTween", &PathTween::StartTween);
  Types::Method<PathTween>("StopPathTween", &PathTween::StopPathTween);
  Types::Method<PathTween>("ResetTween", &PathTween::ResetTween);
  Types::Method<CharacterController2D>("Flip", &CharacterController2D::Flip);
}
