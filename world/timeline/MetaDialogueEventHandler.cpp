/*
 * Start subscribes to the dialogue manager's play and finish notices, and a notice is passed on as
 * a wired event when its dialogue is in the MetaDialogues list. The manager is remembered, so that
 * OnDestroy takes the handlers off the same object they were added to.
 */
#include "world/timeline/MetaDialogueEventHandler.h"

#include <algorithm>

#include "story/dialogue/MetaDialogueManager.h"

// Compares by identity. Null is refused first, as it would otherwise match an unset entry in the
// list.
bool MetaDialogueEventHandler::Lists(const Dialogue* dialogue) const {
  return dialogue && std::any_of(MetaDialogues.begin(), MetaDialogues.end(),
                                 [&](const engine::Ref<Dialogue>& d) { return d.get() == dialogue; });
}

void MetaDialogueEventHandler::OnDialogueStartHandler(Dialogue* dialogue) {
  if (Lists(dialogue)) onDialogueStartEvent.Invoke();
}

void MetaDialogueEventHandler::OnDialogueFinishHandler(Dialogue* dialogue) {
  if (Lists(dialogue)) onDialogueCompleteEvent.Invoke();
}

void MetaDialogueEventHandler::Start() {
  MetaDialogueManager* manager = MetaDialogueManager::Instance();
  if (!manager) return;  // silent for its whole life
  manager_ = engine::Ref<MetaDialogueManager>(manager);
  manager->onDialogueFinish.Add({this, &MetaDialogueEventHandler::OnDialogueFinishHandler});
  manager->onDialoguePlay.Add({this, &MetaDialogueEventHandler::OnDialogueStartHandler});
}

void MetaDialogueEventHandler::OnDestroy() {
  MetaDialogueManager* manager = manager_.get();
  if (!manager) return;
  // Each pair must equal the one given to Add, or the manager would go on calling a destroyed
  // relay.
  manager->onDialogueFinish.Remove({this, &MetaDialogueEventHandler::OnDialogueFinishHandler});
  manager->onDialoguePlay.Remove({this, &MetaDialogueEventHandler::OnDialogueStartHandler});
}

void MetaDialogueEventHandler::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("MetaDialogues", MetaDialogues);
  a("onDialogueCompleteEvent", onDialogueCompleteEvent);
  a("onDialogueStartEvent", onDialogueStartEvent);
}
