// Raises designer-wired events when a meta dialogue it lists starts or finishes on the scene's dialogue
// player. A dialogue cut short by another one never finishes, so it raises only its start.
#pragma once

#include <vector>

#include "engine/events/bound.h"
#include "engine/scene/object.h"
#include "story/dialogue/Dialogue.h"

class MetaDialogueManager;

class MetaDialogueEventHandler final : public engine::Behaviour {
  ENGINE_TYPE(MetaDialogueEventHandler, engine::Behaviour)
 public:
  std::vector<engine::Ref<Dialogue>> MetaDialogues;
  engine::BoundEvent onDialogueCompleteEvent;
  engine::BoundEvent onDialogueStartEvent;

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool Lists(const Dialogue* dialogue) const;
  void OnDialogueStartHandler(Dialogue* dialogue);
  void OnDialogueFinishHandler(Dialogue* dialogue);
  engine::Ref<MetaDialogueManager> manager_;
};
