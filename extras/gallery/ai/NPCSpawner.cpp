/*
 * ReSpawnNpc does all the making, once from Start and again whenever OnPlayerResetEvent fires, and
 * currentNpcGameObject tracks the enemy to replace.
 */
#include "extras/gallery/ai/NPCSpawner.h"

#include "engine/data/archive.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "extras/gallery/ai/AIAgent.h"

void NPCSpawner::Start() {
  // Looked up once; if the scene has none, the first enemy is still made but no reset brings
  // another.
  _deathAndRespawn = engine::Ref<PlayerDeathAndRespawn>(world().FindFirst<PlayerDeathAndRespawn>());
  if (PlayerDeathAndRespawn* d = _deathAndRespawn.get())
    d->OnPlayerResetEvent.Add({this, &NPCSpawner::ReSpawnNpc});
  ReSpawnNpc();
}

void NPCSpawner::OnDestroy() {
  if (PlayerDeathAndRespawn* d = _deathAndRespawn.get())
    d->OnPlayerResetEvent.Remove({this, &NPCSpawner::ReSpawnNpc});
}

void NPCSpawner::ReSpawnNpc() {
  if (engine::Object* old = currentNpcGameObject.get()) world().Destroy(old);
  // Cleared before the prefab check, so a missing prefab leaves no reference to the old enemy.
  currentNpcGameObject = nullptr;
  engine::Template* prefab = npcPrefab.get();
  if (!prefab) return;
  engine::Object* made = engine::Instantiate(*prefab);
  made->transform().SetPosition(transform().position());
  made->transform().SetRotation(transform().rotation());
  // Idle's Enter copies the agent's target, so it has to be set before the agent's Start runs.
  if (AIAgent* agent = made->GetComponent<AIAgent>()) agent->target = target;
  currentNpcGameObject = engine::Ref<engine::Object>(made);
}

void NPCSpawner::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("npcPrefab", npcPrefab);
  a("target", target);
}
