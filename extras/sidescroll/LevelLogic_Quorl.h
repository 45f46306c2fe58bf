// The level: puts the player back at the respawn point and tells designer events of respawns and
// game over; the relay re-raises them on an object of the designer's choosing.
#pragma once

#include "engine/core/ref.h"
#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"

class PlayerController2D;

class LevelLogic_Quorl final : public engine::Behaviour {
  ENGINE_TYPE(LevelLogic_Quorl, engine::Behaviour)
 public:
  engine::Ref<PlayerController2D> playerController2D;
  engine::Ref<engine::Object> respawnPos;
  engine::BoundEvent OnReSpawn, OnGameOver;
  // The same moments for code (the relay).
  engine::Multicast<> onReSpawn, onGameOver;

  // The level of the current world: the one set, else the first found in the scene.
  static LevelLogic_Quorl* GetLogicInstance();
  static LevelLogic_Quorl* Instance() { return GetLogicInstance(); }

  // Designer-bound (traps, goals).
  void ReSpawn();
  void GameOver();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine RaiseAfterStep(bool respawn);
};

class LevelEventHandler_Quorl final : public engine::Behaviour {
  ENGINE_TYPE(LevelEventHandler_Quorl, engine::Behaviour)
 public:
  engine::BoundEvent OnGameOverEvent, OnReSpawnEvent;
  engine::Ref<LevelLogic_Quorl> logicInstance;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void GameOverRelay() { OnGameOverEvent.Invoke(); }
  void ReSpawnRelay() { OnReSpawnEvent.Invoke(); }
};
