/*
 * Keeps one level instance per world, moves the player to the respawn point and announces respawns
 * and game overs. Both announcements go through RaiseAfterStep, designer events before code
 * listeners. The handler class finds the level in Awake, subscribes, and passes each announcement
 * on to its own events.
 */
#include "extras/sidescroll/LevelLogic_Quorl.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/world.h"
#include "extras/sidescroll/PlayerController2D.h"

namespace {
struct Slot {
  engine::Ref<LevelLogic_Quorl> instance;
};
}  // namespace

LevelLogic_Quorl* LevelLogic_Quorl::GetLogicInstance() {
  if (!engine::World::exists()) return nullptr;
  auto& slot = engine::World::current().Static<Slot>();
  // The slot may still be empty if another object's Awake asks before the level's own has run, so
  // the scene is searched and the result kept.
  if (!slot.instance)
    slot.instance = engine::Ref<LevelLogic_Quorl>(engine::World::current().FindFirst<LevelLogic_Quorl>());
  return slot.instance.get();
}

void LevelLogic_Quorl::Awake() {
  auto& slot = world().Static<Slot>();
  // The first level to register stays; a later one leaves the slot alone.
  if (!slot.instance) slot.instance = engine::Ref<LevelLogic_Quorl>(this);
}

void LevelLogic_Quorl::OnDestroy() {
  auto& slot = world().Static<Slot>();
  // Only the registered level empties the slot, so destroying another leaves it valid.
  if (slot.instance.get() == this) slot.instance = {};
}

void LevelLogic_Quorl::Start() { ReSpawn(); }

// Without a player or a respawn point nothing happens, and no event is raised.
void LevelLogic_Quorl::ReSpawn() {
  PlayerController2D* player = playerController2D.get();
  engine::Object* at = respawnPos.get();
  if (!player || !at) return;
  // Drops the old motion so that a fall does not carry on from the respawn point.
  if (engine::Rigidbody2D* body = player->GetComponent<engine::Rigidbody2D>())
    body->SetVelocity({0.0f, 0.0f});
  player->transform().SetPosition(at->transform().position());
  StartRoutine(RaiseAfterStep(true));
}

void LevelLogic_Quorl::GameOver() { StartRoutine(RaiseAfterStep(false)); }

engine::Routine LevelLogic_Quorl::RaiseAfterStep(bool respawn) {
  // Listeners run no sooner than the next fixed step, after the player has been moved. Each call
  // starts its own routine, so two calls raise two events.
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
  engine::Report("level", respawn ? "respawn" : "game over");
  if (respawn) {
    OnReSpawn.Invoke();
    onReSpawn.Invoke();
  } else {
    OnGameOver.Invoke();
    onGameOver.Invoke();
  }
}

void LevelLogic_Quorl::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("playerController2D", playerController2D);
  a("respawnPos", respawnPos);
  a("OnReSpawn", OnReSpawn);
  a("OnGameOver", OnGameOver);
}

void LevelEventHandler_Quorl::Awake() {
  LevelLogic_Quorl* level = LevelLogic_Quorl::GetLogicInstance();
  logicInstance = engine::Ref<LevelLogic_Quorl>(level);
  if (!level) return;
  level->onGameOver.Add({this, &LevelEventHandler_Quorl::GameOverRelay});
  level->onReSpawn.Add({this, &LevelEventHandler_Quorl::ReSpawnRelay});
}

void LevelEventHandler_Quorl::OnDestroy() {
  // Unsubscribes from the level stored in Awake, not from whichever is current now.
  if (LevelLogic_Quorl* level = logicInstance.get()) {
    level->onGameOver.Remove({this, &LevelEventHandler_Quorl::GameOverRelay});
    level->onReSpawn.Remove({this, &LevelEventHandler_Quorl::ReSpawnRelay});
  }
}

void LevelEventHandler_Quorl::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("OnGameOverEvent", OnGameOverEvent);
  a("OnReSpawnEvent", OnReSpawnEvent);
}
