// Keeps one enemy in the range: makes it at start and makes a fresh one each time the player stands
// again after dying.
#pragma once

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "extras/gallery/PlayerDeathAndRespawn.h"

class NPCSpawner : public engine::Behaviour {
  ENGINE_TYPE(NPCSpawner, engine::Behaviour)
 public:
  engine::Ref<engine::Template> npcPrefab;
  engine::Ref<engine::Object> target;
  engine::Ref<engine::Object> currentNpcGameObject;
  engine::Ref<PlayerDeathAndRespawn> _deathAndRespawn;

  void ReSpawnNpc();

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;
};
