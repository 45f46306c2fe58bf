// Base of the procedures: the states of the game's top-level flow.
#pragma once

#include "engine/core/type.h"
#include "framework/procedure/GameFlow.h"
#include "framework/procedure/ProcedureOwner.h"

class ProcedureBase : public engine::Entity {
  ENGINE_TYPE(ProcedureBase, engine::Entity)
 public:
  // Hooks, empty here. OnInit once when the pool is made; OnEnter/OnLeave around each visit;
  // OnUpdate every frame while current.
  virtual void OnInit(const ProcedureOwnerPtr& owner);
  virtual void OnEnter(const ProcedureOwnerPtr& owner);
  virtual void OnUpdate(const ProcedureOwnerPtr& owner);
  virtual void OnLeave(const ProcedureOwnerPtr& owner);

  // The operations this procedure offers the screens, when it is the one of play or of the main menu.
  virtual InGameFlow* InGame() { return nullptr; }
  virtual MainMenuFlow* MainMenu() { return nullptr; }

  // Leaves the current procedure for the pooled T (throws when there is no procedure component).
  template <class T>
  void ChangeProcedure(const ProcedureOwnerPtr& owner) {
    ChangeProcedure(T::StaticType(), owner);
  }

 protected:
  void ChangeProcedure(const engine::TypeInfo& type, const ProcedureOwnerPtr& owner);
};
