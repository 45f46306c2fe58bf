// The scene's one story player: starts its graph shortly after the scene starts, plays others on request,
// advances the story and turns node changes into story-start and story-end notices.
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "story/narrative/NarrativeBehaviour.h"
#include "story/narrative/NarrativeEvent.h"

class NarrativeManager : public NarrativeBehaviour {
  ENGINE_TYPE(NarrativeManager, NarrativeBehaviour)
 public:
  NarrativeEvent OnNarrativeGraphStartEvent;
  NarrativeEvent OnNarrativeGraphEndEvent;
  NarrativeEvent OnNarrativeNodeChangedEvent;
  engine::Multicast<DisplayNode*> OnNarrativeNodeChangeEvent;  // the story screen and others subscribe
  bool lastNode = false;  // a story runs: the last notified node was present
  // The scene's story could not start (its graph plays nothing or threw on start), with the cause.
  engine::Multicast<const std::string&> OnNarrativeStartFailed;

  // Never nothing: the cached player, else the scene's (its object renamed "NarrativeManager"), else a new
  // object "NarrativeManager" with one (no store, no graph).
  static NarrativeManager* Instance();
  virtual void OnInstanceInit() {}

  // Stops the current story, then plays `graph` from its first display node, from `node` (of the asset) or
  // from the display node at `index` of its Nodes (else from the first).
  void PlayNarrative(NarrativeGraph* graph);
  void PlayNarrative(NarrativeGraph* graph, DisplayNode* node);
  void PlayNarrative(NarrativeGraph* graph, int index);
  void StopCurrentNarrative() { ClearNarrativeGraph(); }
  // The current node's step (the story screen's "next"); nothing without a current node.
  void SwitchNextDefaultNode();

  // Relays to OnNarrativeNodeChangeEvent, then OnNarrativeNodeChangedEvent.
  void OnNarrativeNodeChange(DisplayNode* node) override;

  // Creation: becomes the cached player (a second one removes its object), clears the store, and subscribes
  // its start and end notices first.
  void Awake() override;
  // Per frame: the running copy's step.
  void Update() override;
  // The automatic start, which tells of a story that did not start instead of leaving a blank screen.
  void AutoInitGraph() override;

  void Reflect(engine::Archive& a) override;

 private:
  void OnStartEndNotice(DisplayNode* node);
  void OnReportNode(DisplayNode* node);
};
