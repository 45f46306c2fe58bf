// The scene host of a running story graph: the story-variable store, node-change relay and neighbour queries.
#pragma once

#include <optional>
#include <vector>

#include "story/data/NarrativeData.h"
#include "story/graph/VisualGraphHost.h"
#include "story/narrative/NarrativeGraph.h"

class NarrativeBehaviour : public VisualGraphHost<NarrativeGraph> {
  ENGINE_TYPE(NarrativeBehaviour, VisualGraphHost<NarrativeGraph>)
 public:
  engine::Ref<NarrativeDataBase> dataBase;

  NarrativeDataBase* DataBase() const { return dataBase.get(); }
  void SetDataBase(NarrativeDataBase* store) { dataBase = store; }
  // The running copy's node before its last switch.
  DisplayNode* LastNode() const { return internalGraph ? internalGraph->LastNode() : nullptr; }

  // Told of every node change of the running copy (nothing: the story ended).
  virtual void OnNarrativeNodeChange(DisplayNode* node) { (void)node; }
  // The automatic start: nothing when a copy already runs; else the host's start, then the listeners hear
  // of the first node (after its entry effects).
  void AutoInitGraph() override;

  // Plays `graph` (nothing when absent): listeners are told of `node` (a display node of the asset) and it is
  // entered, or, without one, of the first display node, which is then entered.
  void SetNarrativeGraph(NarrativeGraph* graph, DisplayNode* node = nullptr);
  // Ends the story: the end notice, then the old node's output-side triggers. The stopped copy stays.
  void ClearNarrativeGraph();
  // A save slot's story: the running one stops without its output-side triggers (the player is not
  // leaving that node), then `graph` plays at `node` (a display node of the asset), which is entered
  // with NarrativeNode::OnRestore. Without a node the graph starts as SetNarrativeGraph starts it.
  void RestoreNarrativeGraph(NarrativeGraph* graph, DisplayNode* node);

  // `node`'s own query; nothing for an absent node.
  template <class T>
  std::optional<std::vector<T*>> GetPortNodesWithCondition(NarrativeNode* node) const {
    if (!node) return std::nullopt;
    return node->GetPortNodesWithCondition<T>();
  }
  template <class T>
  std::optional<std::vector<T*>> GetPortNodesWithCondition(NarrativeNode* node,
                                                           PortDirection direction) const {
    if (!node) return std::nullopt;
    return node->GetPortNodesWithCondition<T>(direction);
  }
  // Every linked node of kind T behind `node`'s outputs, port then connection order, no chain asked.
  template <class T>
  std::vector<T*> GetAllPortNodes(NarrativeNode* node) const {
    std::vector<T*> out;
    if (!node) return out;
    for (VisualGraphPort* p : node->Outputs())
      for (auto& c : p->Connections)
        if (T* t = engine::Cast<T>(c.Node.get())) out.push_back(t);
    return out;
  }

  void Reflect(engine::Archive& a) override;

 protected:
  NarrativeBehaviour() = default;
  engine::Delegate<void(DisplayNode*)> NodeChangeHandler() {
    return {this, &NarrativeBehaviour::OnNarrativeNodeChange};
  }

 private:
  void StopCopy(bool exitTriggers);
  engine::Ref<NarrativeGraph> subscribedCopy_;  // the copy the relay is subscribed to
};
