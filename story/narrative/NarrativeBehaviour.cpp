#include "story/narrative/NarrativeBehaviour.h"

void NarrativeBehaviour::AutoInitGraph() {
  if (internalGraph) return;  // a restore or a play came first
  VisualGraphHost<NarrativeGraph>::AutoInitGraph();
  NarrativeGraph* copy = internalGraph.get();
  // The first node's entry may already have switched graphs, and that play subscribed to its own copy.
  if (!copy || copy == subscribedCopy_.get()) return;
  copy->OnNodeChangedEvent.Add(NodeChangeHandler());
  subscribedCopy_ = copy;
  OnNarrativeNodeChange(copy->CurrentNode());
}

void NarrativeBehaviour::SetNarrativeGraph(NarrativeGraph* asset, DisplayNode* node) {
  if (!asset) return;
  if (NarrativeGraph* old = internalGraph.get()) old->OnNodeChangedEvent.Remove(NodeChangeHandler());
  SetGraph(asset);
  NarrativeGraph* copy = internalGraph.get();
  if (!copy) return;
  copy->OnNodeChangedEvent.Add(NodeChangeHandler());
  subscribedCopy_ = copy;
  if (node) copy->SwitchNode(asset->GetIndexByNode(node));
  if (internalGraph.get() == copy) copy->Init();
}

void NarrativeBehaviour::ClearNarrativeGraph() { StopCopy(true); }

void NarrativeBehaviour::RestoreNarrativeGraph(NarrativeGraph* asset, DisplayNode* node) {
  if (!asset) return;
  if (!node) {
    StopCopy(true);
    SetNarrativeGraph(asset, nullptr);
    return;
  }
  StopCopy(false);
  if (NarrativeGraph* old = internalGraph.get()) old->OnNodeChangedEvent.Remove(NodeChangeHandler());
  SetGraph(asset);
  NarrativeGraph* copy = internalGraph.get();
  if (!copy) return;
  copy->OnNodeChangedEvent.Add(NodeChangeHandler());
  subscribedCopy_ = copy;
  // The copy's own node at the asset node's place; Init then finds it current and enters nothing more.
  copy->RestoreNode(copy->GetNodeByIndex(asset->GetIndexByNode(node)));
  if (internalGraph.get() == copy) copy->Init();
}

void NarrativeBehaviour::StopCopy(bool exitTriggers) {
  NarrativeGraph* copy = internalGraph.get();
  if (!copy) return;
  if (DisplayNode* current = copy->CurrentNode()) {
    copy->ClearCurrentNode();
    // When the stop comes from one of its own exit triggers, that exit is already under way.
    if (exitTriggers && !current->exiting()) current->OnExit(nullptr);
  }
  copy->OnNodeChangedEvent.Remove(NodeChangeHandler());
  if (subscribedCopy_.get() == copy) subscribedCopy_ = nullptr;
  copy->Stop();
  if (internalGraph.get() == copy) graph = nullptr;  // a listener may have started another story meanwhile
}

void NarrativeBehaviour::Reflect(engine::Archive& a) {
  VisualGraphHost<NarrativeGraph>::Reflect(a);
  a("dataBase", dataBase);
}
