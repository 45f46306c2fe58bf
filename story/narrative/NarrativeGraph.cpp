/*
 * Plays a linked copy of a node graph: Init binds the story nodes and enters the first display
 * node, then SwitchNode exits the old node, announces the new one and enters it. Init, SwitchNode
 * and RestoreNode all announce through SetCurrentNode, so listeners hear of a node before its
 * entry triggers run. Stop raises a counter that SwitchNode and RestoreNode compare after calling
 * out, since a trigger or listener may stop the story from inside that call.
 */
#include "story/narrative/NarrativeGraph.h"

#include "engine/core/guid.h"
#include "engine/core/log.h"

// The field is set before the event, so a listener that asks CurrentNode gets the new node.
void NarrativeGraph::SetCurrentNode(DisplayNode* node) {
  currentNode_ = node;
  OnNodeChangedEvent.Invoke(node);
}

std::unique_ptr<VisualGraph> NarrativeGraph::Clone() const {
  std::unique_ptr<VisualGraph> made = CopyGraph();
  auto* copy = static_cast<NarrativeGraph*>(made.get());
  copy->internal_guid = internal_guid;
  // The current and last node are carried as the copy's own nodes at the same places, never as this graph's.
  auto same = [&](const DisplayNode* node) -> DisplayNode* {
    int index = GetIndexByNode(node);
    return index < 0 ? nullptr : copy->GetNodeByIndex(index);
  };
  copy->currentNode_ = same(currentNode_.get());
  copy->lastNode_ = same(lastNode_.get());
  // Listeners added to this graph before it was cloned also hear the copy's changes.
  copy->OnNodeChangedEvent = OnNodeChangedEvent;
  copy->InitializeGraph();
  return made;
}

void NarrativeGraph::Init() {
  // Bound before anything else, so a node switched to before Init can always advance.
  for (auto& n : Nodes)
    if (auto* node = engine::Cast<NarrativeNode>(n.get())) node->narrativeGraph = this;

  VisualGraphNode* start = StartingNode.get();
  VisualGraphNode* firstNode = nullptr;
  if (!start) {
    engine::LogWarning(name + ": the graph has no start node; nothing plays");
  } else {
    VisualGraphPort* exit = nullptr;
    for (VisualGraphPort* p : start->Outputs()) {
      exit = p;
      break;
    }
    if (!exit || exit->Connections.empty())
      engine::LogWarning(name + ": the start node has no connection to leave by; nothing plays");
    else if (!(firstNode = exit->Connections.front().Node.get()))
      engine::LogWarning(name + ": the start node's connection is not linked; nothing plays");
  }
  auto* first = engine::Cast<DisplayNode>(firstNode);
  if (firstNode && !first)
    engine::LogWarning(name + ": the start node leads to a " + firstNode->Type().name +
                       ", not a display node; nothing plays");
  if (!first) return;
  // A node made current earlier, by SwitchNode or RestoreNode, stays; entering the first one as
  // well would play two nodes.
  if (!CurrentNode()) {
    SetCurrentNode(first);
    first->OnEnter(nullptr);
  }
}

void NarrativeGraph::SwitchNode(DisplayNode* node) {
  if (node && node->graph.get() != this) return;
  unsigned stops = stops_;
  // Kept before currentNode_ is overwritten, because OnEnter below receives the node just left.
  lastNode_ = currentNode_;
  if (DisplayNode* previous = currentNode_.get()) previous->OnExit(node);
  if (stops != stops_) return;  // an exit trigger stopped this story: it goes no further
  SetCurrentNode(node);
  if (stops != stops_) return;
  if (node) node->OnEnter(lastNode_.get());
}

void NarrativeGraph::SwitchNode(int index) {
  if (index < 0 || size_t(index) >= Nodes.size()) return;
  if (DisplayNode* node = GetNodeByIndex(index))
    SwitchNode(node);
  else
    engine::LogWarning(name + ": node " + std::to_string(index) +
                       " is not a display node; it cannot be played");
}

void NarrativeGraph::RestoreNode(DisplayNode* node) {
  if (!node || node->graph.get() != this) return;
  unsigned stops = stops_;
  lastNode_ = currentNode_;
  SetCurrentNode(node);
  if (stops != stops_) return;  // a listener stopped this story
  node->OnRestore();
}

DisplayNode* NarrativeGraph::GetNodeByIndex(int index) const {
  if (index < 0 || size_t(index) >= Nodes.size()) return nullptr;
  return engine::Cast<DisplayNode>(Nodes[size_t(index)].get());
}

// Compares pointers, so an asset's node is not found in its copy. Callers ask the graph that owns
// the node and pass the index to the other graph: asset place 4 becomes the copy's place 4, and an
// unknown node gives -1, which GetNodeByIndex turns into nothing.
int NarrativeGraph::GetIndexByNode(const VisualGraphNode* node) const {
  if (!node) return -1;
  for (size_t i = 0; i < Nodes.size(); ++i)
    if (Nodes[i].get() == node) return int(i);
  return -1;
}

void NarrativeGraph::Step() {
  if (DisplayNode* node = CurrentNode()) node->OnUpdate();
}

void NarrativeGraph::Reflect(engine::Archive& a) {
  VisualGraph::Reflect(a);
  a("internal_guid", internal_guid);
  // Data read without a guid gets a new one here; writing never fills it in.
  if (a.reading() && internal_guid.empty()) internal_guid = engine::NewGuid();
}
