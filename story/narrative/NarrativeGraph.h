// The story graph: a node graph whose running copy plays one display node at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/events/delegate.h"
#include "story/graph/VisualGraph.h"
#include "story/narrative/NarrativeNode.h"

// Asset menu "Narrative/NarrativeGraph".
class NarrativeGraph : public VisualGraph {
  ENGINE_TYPE(NarrativeGraph, VisualGraph)
 public:
  std::string internal_guid;
  engine::Multicast<DisplayNode*> OnNodeChangedEvent;  // the new current node; nothing: the story ended

  DisplayNode* CurrentNode() const { return currentNode_.get(); }
  // Always raises OnNodeChangedEvent, nothing included.
  void SetCurrentNode(DisplayNode* node);
  DisplayNode* LastNode() const { return lastNode_.get(); }

  // The linked copy, which also carries this graph's guid, current and last node and subscribers.
  std::unique_ptr<VisualGraph> Clone() const override;
  // Binds every story node to this copy and, when no node is current, enters the first display node: the one
  // behind the first connection of the start node's first output.
  void Init() override;

  // Leaves the current node (output-side triggers), makes `node` current (the event), enters it (input-side
  // triggers, event configuration). A node that is not one of this copy's is ignored.
  void SwitchNode(DisplayNode* node);
  // The display node at that index of Nodes; out of range or not a display node: ignored.
  void SwitchNode(int index);
  // A save slot's node: made current (the event) and entered with OnRestore, with no exit of the node
  // before. A node that is not one of this copy's is ignored.
  void RestoreNode(DisplayNode* node);
  DisplayNode* GetNodeByIndex(int index) const;
  int GetIndexByNode(const VisualGraphNode* node) const;
  void ClearCurrentNode() { SetCurrentNode(nullptr); }
  // Per frame: the current node's OnUpdate.
  void Step();

  // Stable save identity: a 32-bit hash of the authored asset's content path.
  int GraphId() const { return StableId(sourcePath()); }
  // The story player stopped this copy: a switch under way on it goes no further.
  void Stop() { ++stops_; }

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<DisplayNode> currentNode_;
  engine::Ref<DisplayNode> lastNode_;
  unsigned stops_ = 0;
};
