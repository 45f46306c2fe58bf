// The generic node graph: nodes with named ports whose connections name the node and port at the other end by
// GUID, typed blackboard properties, and the private linked copy that play runs on.
#pragma once

#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "story/graph/Blackboard.h"
#include "story/graph/GraphTypes.h"

class VisualGraph;
class VisualGraphNode;
class VisualGraphPort;

enum class PortDirection { Input = 0, Output = 1 };
ENGINE_ENUM_VALUES(PortDirection, Input, Output)
enum class PortAggregate { None = 0, Single = 1, Multiple = 2 };
enum class Capacity { Single = 0, Multi = 1 };
enum class Orientation { Horizontal = 0, Vertical = 1 };

// Descriptive attributes of node and graph kinds. Only the port aggregate and the default port class matter
// during play (AddNode and AddPort read them); the rest is for the graph editor.
struct NodePortAggregateAttribute {
  PortAggregate InputPortAggregate = PortAggregate::Single;
  PortAggregate OutputPortAggregate = PortAggregate::Multiple;
};
struct PortCapacityAttribute {
  Capacity InputPortCapacity = Capacity::Multi;
  Capacity OutputPortCapacity = Capacity::Single;
};
struct NodeNameAttribute {
  std::string name;  // menu path in the editor
};
struct DefaultNodeTypeAttribute {
  const engine::TypeInfo* type = nullptr;
};
struct DefaultPortTypeAttribute {
  const engine::TypeInfo* type = nullptr;
};
struct GraphOrientationAttribute {
  Orientation GrapOrientation = Orientation::Horizontal;
};
struct CustomNodeStyleAttribute {
  std::string style;
};
struct CanNotConnectSameNodeAttribute {};
struct PortTypeAttribute {
  const std::type_info* InputType = nullptr;
  const std::type_info* OutputType = nullptr;
};

// What a node kind carries; a kind starts from its base's and replaces what it carries itself.
struct NodeAttributes {
  NodePortAggregateAttribute portAggregate;
  PortCapacityAttribute portCapacity;
  std::optional<NodeNameAttribute> nodeName;
  std::optional<DefaultPortTypeAttribute> defaultPortType;
  std::optional<CustomNodeStyleAttribute> customNodeStyle;
  std::optional<CanNotConnectSameNodeAttribute> canNotConnectSameNode;
  std::optional<PortTypeAttribute> portType;
};
struct GraphAttributes {
  GraphOrientationAttribute graphOrientation;
  std::optional<DefaultNodeTypeAttribute> defaultNodeType;
};

// One end's record of a connection. Only the two guids are authored; linking fills the references.
struct VisualGraphPortConnection {
  std::string node_guid;
  std::string port_guid;
  bool initialized = false;
  engine::Ref<VisualGraphNode> Node;
  engine::Ref<VisualGraphPort> port;
  // The linked node's kind, kept beside the reference: a walk looking for one kind of node skips the
  // others without reaching into them (at a story's scale each is a trip to memory).
  const engine::TypeInfo* nodeType = nullptr;

  void Link(VisualGraphNode* node, VisualGraphPort* nodePort);

  void Reflect(engine::Archive& a) {
    a("node_guid", node_guid);
    a("port_guid", port_guid);
  }
};

// A named input or output of a node.
class VisualGraphPort : public engine::Entity {
  ENGINE_TYPE(VisualGraphPort, engine::Entity)
 public:
  std::string Name;
  PortDirection Direction = PortDirection::Input;
  bool CanBeRemoved = true;
  std::string guid;
  std::vector<VisualGraphPortConnection> Connections;

  VisualGraphPort() = default;
  // The authored fields; the connection records come unlinked.
  VisualGraphPort(const VisualGraphPort& other);
  virtual void Init() {}
  // A copy of this port of its own kind; nothing for a kind that makes none (it is copied through its
  // fields).
  virtual std::unique_ptr<VisualGraphPort> CopyPort() const;

  // The first connection naming that node or port, or nothing (valid until the list changes).
  VisualGraphPortConnection* FindConnectionByNodeGuid(std::string_view nodeGuid);
  VisualGraphPortConnection* FindConnectionByPortGuid(std::string_view portGuid);
  void RemoveConnectionByPortGuid(std::string_view portGuid);
  // Also takes this port's record off every linked port at the other ends.
  void ClearConnections();

  void Reflect(engine::Archive& a) override;
};

// One node of a graph.
class VisualGraphNode : public engine::Entity {
  ENGINE_TYPE(VisualGraphNode, engine::Entity)
 public:
  std::vector<std::unique_ptr<VisualGraphPort>> Ports;
  std::string internal_guid;  // made once, kept by copies
  engine::Ref<VisualGraph> graph;
  bool editor_ActiveNode = false;  // the node being played (the editor shows it)

  VisualGraphNode() = default;
  // The authored fields with copies of the ports (records unlinked); no graph, not active.
  VisualGraphNode(const VisualGraphNode& other);
  virtual void Init() {}
  // A copy of this node of its own kind, for the running copy of a graph; nothing for a kind that makes none
  // (it is copied through its fields then).
  virtual std::unique_ptr<VisualGraphNode> CopyNode() const;
  // A port of the kind's default port class with a new guid, appended to Ports.
  virtual VisualGraphPort* AddPort(std::string name, PortDirection direction);
  virtual NodeAttributes Attributes() const;

  void CloneGuid(std::string guid) { internal_guid = std::move(guid); }
  VisualGraphPort* FindPortByGuid(std::string_view guid) const;
  VisualGraphPort* FindPortByName(std::string_view name) const;
  // The ports of one direction, lazily, in list order.
  auto PortsOf(PortDirection direction) const {
    return Ports | std::views::filter([direction](const std::unique_ptr<VisualGraphPort>& p) {
             return p && p->Direction == direction;
           }) |
           std::views::transform([](const std::unique_ptr<VisualGraphPort>& p) { return p.get(); });
  }
  auto Inputs() const { return PortsOf(PortDirection::Input); }
  auto Outputs() const { return PortsOf(PortDirection::Output); }
  void ClearConnections();

  // Stable save identity: a 32-bit hash of internal_guid, the same in every run and in every copy.
  int NodeId() const;

  void Reflect(engine::Archive& a) override;
};

// The entry node: no input, one "Exit".
class VisualGraphStartNode : public VisualGraphNode {
  ENGINE_TYPE(VisualGraphStartNode, VisualGraphNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<VisualGraphStartNode>(*this);
  }
  NodeAttributes Attributes() const override;
};

// Editor grouping of nodes.
struct VisualGraphGroup {
  std::string title;
  GraphRect position;
  std::vector<std::string> node_guids;

  void Reflect(engine::Archive& a) {
    a("title", title);
    a("position", position);
    a("node_guids", node_guids);
  }
};

// A graph asset. Play never runs an authored graph: it runs a copy made by Clone.
class VisualGraph : public engine::Asset {
  ENGINE_TYPE(VisualGraph, engine::Asset)
 public:
  engine::Ref<VisualGraphNode> StartingNode;  // authored as the start node's guid
  std::vector<std::unique_ptr<VisualGraphNode>> Nodes;
  std::vector<VisualGraphGroup> Groups;
  std::vector<std::unique_ptr<AbstractBlackboardProperty<>>> BlackboardProperties;

  // A linked private copy: its own nodes, ports and connection records, same guids, same order.
  virtual std::unique_ptr<VisualGraph> Clone() const;
  virtual void Init() {}
  // Editor operations.
  virtual VisualGraphNode* AddNode(const engine::TypeInfo& type);
  template <class T>
  T* AddNode() {
    return engine::Cast<T>(AddNode(T::StaticType()));
  }
  virtual void RemoveNode(VisualGraphNode* node);
  virtual GraphAttributes Attributes() const;

  VisualGraphNode* FindNodeByGuid(std::string_view guid) const;
  // The node whose NodeId is `nodeId`, or nothing.
  VisualGraphNode* FindNodeById(int nodeId) const;
  // Links every connection whose far end keeps a record naming this node.
  void InitializeGraph();

  // The first property named `propertyName` gives its value; false (and a warning) when none matches.
  template <class T>
  bool GetPropertyValue(std::string_view propertyName, T& value) const;

  // The content path of the authored asset: its own, or for a copy the one it was made from.
  const std::string& sourcePath() const { return path().empty() ? sourcePath_ : path(); }

  void Reflect(engine::Archive& a) override;

 protected:
  // Fails, naming the graph file and the connection, on an authored connection to a node or port that does
  // not exist.
  void RejectDanglingConnections(const engine::Archive& a) const;
  // A copy of this graph of its own kind: its own nodes, ports and records (made from the objects, not
  // through their text form), every node given its source's guid and the copy as its graph, the start node
  // found again by guid; not yet linked.
  std::unique_ptr<VisualGraph> CopyGraph() const;

 private:
  std::string sourcePath_;
};

// A stable 32-bit hash of a text (FNV-1a), the same on every run and machine.
int StableId(std::string_view text);

template <class T>
bool VisualGraph::GetPropertyValue(std::string_view propertyName, T& value) const {
  for (const auto& p : BlackboardProperties) {
    if (!p || p->Name != propertyName) continue;
    if (auto* typed = engine::Cast<AbstractBlackboardProperty<T>>(p.get())) {
      value = typed->Value();
      return true;
    }
    // A property of another type: refused rather than misread.
    engine::LogWarning("Property " + std::string(propertyName) + " does not hold the requested type");
    return false;
  }
  engine::LogWarning("Unable to find property " + std::string(propertyName));
  return false;
}
