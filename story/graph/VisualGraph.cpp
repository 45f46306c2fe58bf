/*
 * Makes, loads, copies and links node graphs. Reading and copying leave connection records as bare
 * guids; InitializeGraph later turns these into references on both ends, and Clone runs CopyGraph
 * and then that linking step. Copies are made from the objects themselves where a kind can do so,
 * else through their reflected fields. Connections, the start node and the save identity all rest
 * on guids, so copies keep them. A strict read refuses connections that lead nowhere, while
 * linking only warns and goes on.
 */
#include "story/graph/VisualGraph.h"

#include <bit>
#include <cstdint>

#include "engine/core/guid.h"
#include "engine/core/key_index.h"

int StableId(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    // The cast keeps bytes above 127 from being sign-extended, which would make the hash depend on
    // whether char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // Keeps the bits and changes only the type: "a" hashes to 3826002220, returned as -468965076.
  return std::bit_cast<int32_t>(h);
}

namespace {

// Nodes by guid through one flat index: a lookup reads a slot or two and the node it names. The first node
// with a guid wins, as a search of the list would find it.
class GuidIndex {
  // Only a reference is kept and the index answers with positions in it, so the list must outlive
  // this object and stay unchanged while it is used.
  const std::vector<std::unique_ptr<VisualGraphNode>>& nodes_;
  engine::KeyIndex index_;
  auto KeyOf() const {
    return [this](size_t i) -> const std::string* { return nodes_[i] ? &nodes_[i]->internal_guid : nullptr; };
  }

 public:
  explicit GuidIndex(const std::vector<std::unique_ptr<VisualGraphNode>>& nodes) : nodes_(nodes) {
    index_.Rebuild(nodes.size(), KeyOf());
  }
  VisualGraphNode* Find(std::string_view guid) const {
    const size_t at = index_.Find(guid, KeyOf());
    return at == engine::KeyIndex::npos ? nullptr : nodes_[at].get();
  }
};

}  // namespace

// ---- ports

void VisualGraphPortConnection::Link(VisualGraphNode* node, VisualGraphPort* nodePort) {
  Node = node;
  port = nodePort;
  nodeType = node ? &node->Type() : nullptr;
  initialized = true;
}

VisualGraphPortConnection* VisualGraphPort::FindConnectionByNodeGuid(std::string_view nodeGuid) {
  for (auto& c : Connections)
    if (c.node_guid == nodeGuid) return &c;
  return nullptr;
}

VisualGraphPortConnection* VisualGraphPort::FindConnectionByPortGuid(std::string_view portGuid) {
  for (auto& c : Connections)
    if (c.port_guid == portGuid) return &c;
  return nullptr;
}

void VisualGraphPort::RemoveConnectionByPortGuid(std::string_view portGuid) {
  for (auto it = Connections.begin(); it != Connections.end(); ++it)
    if (it->port_guid == portGuid) {
      // Erasing invalidates the iterator, so the loop ends here; a second record naming the same
      // port would stay.
      Connections.erase(it);
      return;
    }
}

VisualGraphPort::VisualGraphPort(const VisualGraphPort& other)
    : engine::Entity(),
      Name(other.Name),
      Direction(other.Direction),
      CanBeRemoved(other.CanBeRemoved),
      guid(other.guid) {
  Connections.reserve(other.Connections.size());
  for (const VisualGraphPortConnection& c : other.Connections) {
    // Copying the references too would leave the new port pointing at the source graph's nodes.
    // With only the guids set, initialized stays false and InitializeGraph can link the record.
    VisualGraphPortConnection& record = Connections.emplace_back();
    record.node_guid = c.node_guid;
    record.port_guid = c.port_guid;
  }
}

std::unique_ptr<VisualGraphPort> VisualGraphPort::CopyPort() const {
  if (&Type() != &StaticType()) return nullptr;
  return std::make_unique<VisualGraphPort>(*this);
}

void VisualGraphPort::ClearConnections() {
  // The records are moved out first, so the list is already empty when the far ends drop theirs. A
  // connection from the port to itself then needs no removal, and an unlinked record has no far
  // port to visit.
  std::vector<VisualGraphPortConnection> old = std::move(Connections);
  Connections.clear();
  for (auto& c : old)
    if (VisualGraphPort* other = c.port.get(); other && other != this)
      other->RemoveConnectionByPortGuid(guid);
}

void VisualGraphPort::Reflect(engine::Archive& a) {
  a("Name", Name);
  a("Direction", Direction);
  a("CanBeRemoved", CanBeRemoved);
  a("guid", guid);
  a("Connections", Connections);
}

// ---- nodes

namespace {

// A kind that makes no copy of its own (or one of another kind) is copied through its fields' text form.
template <class T, class Made>
std::unique_ptr<T> CopyOrReflect(const T& original, std::unique_ptr<Made> made) {
  // The type check catches a kind that inherits its base's copy method: a class derived from
  // VisualGraphStartNode without its own CopyNode would get a plain start node, so that result is
  // dropped and Clone is used.
  if (made && &made->Type() == &original.Type()) return made;
  return engine::Assets::Get().Clone(original);
}

}  // namespace

VisualGraphNode::VisualGraphNode(const VisualGraphNode& other)
    : engine::Entity(), internal_guid(other.internal_guid) {
  Ports.reserve(other.Ports.size());
  for (const auto& p : other.Ports)
    Ports.push_back(p ? CopyOrReflect<VisualGraphPort>(*p, p->CopyPort()) : nullptr);
}

std::unique_ptr<VisualGraphNode> VisualGraphNode::CopyNode() const {
  if (&Type() != &StaticType()) return nullptr;
  return std::make_unique<VisualGraphNode>(*this);
}

NodeAttributes VisualGraphNode::Attributes() const {
  NodeAttributes attributes;
  attributes.portAggregate = {PortAggregate::Single, PortAggregate::Multiple};
  attributes.portCapacity = {Capacity::Multi, Capacity::Single};
  return attributes;
}

VisualGraphPort* VisualGraphNode::AddPort(std::string name, PortDirection direction) {
  NodeAttributes attributes = Attributes();
  const engine::TypeInfo* type = attributes.defaultPortType && attributes.defaultPortType->type
                                     ? attributes.defaultPortType->type
                                     : &VisualGraphPort::StaticType();
  std::unique_ptr<engine::Entity> made = type->create ? type->create() : nullptr;
  // made still owns the object during the cast, so something that is not a port is freed here and
  // a plain port takes its place.
  if (!engine::Cast<VisualGraphPort>(made.get())) made = std::make_unique<VisualGraphPort>();
  std::unique_ptr<VisualGraphPort> port(static_cast<VisualGraphPort*>(made.release()));
  port->Name = std::move(name);
  port->guid = engine::NewGuid();
  port->Direction = direction;
  Ports.push_back(std::move(port));
  // The list owns ports through pointers, so this address stays valid when Ports grows.
  return Ports.back().get();
}

VisualGraphPort* VisualGraphNode::FindPortByGuid(std::string_view guid) const {
  for (auto& p : Ports)
    if (p && p->guid == guid) return p.get();
  return nullptr;
}

VisualGraphPort* VisualGraphNode::FindPortByName(std::string_view name) const {
  for (auto& p : Ports)
    if (p && p->Name == name) return p.get();
  return nullptr;
}

void VisualGraphNode::ClearConnections() {
  for (auto& p : Ports)
    if (p) p->ClearConnections();
}

int VisualGraphNode::NodeId() const { return StableId(internal_guid); }

void VisualGraphNode::Reflect(engine::Archive& a) {
  if (!a.reading()) {
    a("Ports", Ports);
  } else if (const engine::Json* member = a.Member("Ports")) {
    // A port without "type" is of the node kind's default port class.
    const engine::Json& list = *member;
    if (!list.is_array()) a.Fail("Ports", "expected a list");
    NodeAttributes attributes = Attributes();
    const engine::TypeInfo* fallback = attributes.defaultPortType && attributes.defaultPortType->type
                                           ? attributes.defaultPortType->type
                                           : &VisualGraphPort::StaticType();
    // Ports is replaced only after the whole list has been read; without a "Ports" member it is
    // left as it was.
    std::vector<std::unique_ptr<VisualGraphPort>> ports;
    for (size_t i = 0; i < list.size(); ++i) {
      const engine::Json& pj = list[i];
      std::string field = "Ports[" + std::to_string(i) + "]";
      if (pj.is_null()) {
        ports.push_back(nullptr);
        continue;
      }
      if (!pj.is_object()) a.Fail(field, "expected a port");
      const engine::TypeInfo* type = fallback;
      if (pj.contains("type")) {
        if (!pj["type"].is_string()) a.Fail(field, "\"type\" must name a port class");
        type = engine::Types::Find(pj["type"].get<std::string>());
        if (!type) a.Fail(field, "unknown type '" + pj["type"].get<std::string>() + "'");
      }
      // Both checks come before the object is made: the static_cast below needs a port class, and
      // the call needs a create function.
      if (!type->IsA(VisualGraphPort::StaticType()))
        a.Fail(field, "'" + type->name + "' is not a VisualGraphPort");
      if (!type->create) a.Fail(field, "'" + type->name + "' cannot be made (abstract)");
      std::unique_ptr<engine::Entity> made = type->create();
      engine::Archive nested = a.Nested(pj, field);
      made->Reflect(nested);
      // The class name is read above and not by the port's own Reflect, so it must be listed as
      // known here.
      nested.RejectUnknown({"type"}, type->name);
      ports.emplace_back(static_cast<VisualGraphPort*>(made.release()));
    }
    Ports = std::move(ports);
  }
  a("internal_guid", internal_guid);
  if (a.reading() && internal_guid.empty()) {
    internal_guid = engine::NewGuid();
    engine::LogWarning(a.where() + ": a " + Type().name + " without internal_guid was given " +
                       internal_guid + "; its save identity and option flags change every run");
  }
}

NodeAttributes VisualGraphStartNode::Attributes() const {
  NodeAttributes attributes = VisualGraphNode::Attributes();
  attributes.portAggregate = {PortAggregate::None, PortAggregate::Single};
  attributes.nodeName = NodeNameAttribute{"Start"};
  return attributes;
}

// ---- graphs

GraphAttributes VisualGraph::Attributes() const {
  GraphAttributes attributes;
  attributes.graphOrientation = {Orientation::Horizontal};
  return attributes;
}

VisualGraphNode* VisualGraph::FindNodeByGuid(std::string_view guid) const {
  for (auto& n : Nodes)
    if (n && n->internal_guid == guid) return n.get();
  return nullptr;
}

// Hashes each node's guid until one matches; should two guids share a hash, the first node in the
// list is returned.
VisualGraphNode* VisualGraph::FindNodeById(int nodeId) const {
  for (auto& n : Nodes)
    if (n && n->NodeId() == nodeId) return n.get();
  return nullptr;
}

void VisualGraph::InitializeGraph() {
  const GuidIndex byGuid(Nodes);

  for (auto& n : Nodes) {
    if (!n) continue;
    n->graph = this;
    for (auto& p : n->Ports) {
      if (!p) continue;
      for (auto& c : p->Connections) {
        // Linking sets both ends at once, so the far record is skipped when the loop reaches it. A
        // record with no node guid is passed over without a warning.
        if (c.initialized || c.node_guid.empty()) continue;
        VisualGraphNode* m = byGuid.Find(c.node_guid);
        if (!m) {
          engine::LogWarning(name + ": port '" + p->Name + "' of node " + n->internal_guid + " names node " +
                             c.node_guid + ", which the graph does not hold; the connection stays unlinked");
          continue;
        }
        VisualGraphPort* q = m->FindPortByGuid(c.port_guid);
        if (!q) {
          engine::LogWarning(name + ": port '" + p->Name + "' of node " + n->internal_guid + " names port " +
                             c.port_guid + ", which node " + m->internal_guid +
                             " does not have; the connection stays unlinked");
          continue;
        }
        VisualGraphPortConnection* back = q->FindConnectionByNodeGuid(n->internal_guid);
        if (!back) {
          engine::LogWarning(name + ": the connection from port '" + p->Name + "' of node " +
                             n->internal_guid + " to port '" + q->Name + "' of node " + m->internal_guid +
                             " is stored on one end only; it stays unlinked");
          continue;
        }
        back->Link(n.get(), p.get());
        c.Link(m, q);
      }
    }
  }
}

std::unique_ptr<VisualGraph> VisualGraph::CopyGraph() const {
  // create makes the object by its run-time type, so a derived graph is copied as its own kind;
  // the lines below fill only the fields VisualGraph itself declares.
  std::unique_ptr<engine::Entity> made = Type().create ? Type().create() : nullptr;
  if (!engine::Cast<VisualGraph>(made.get())) throw engine::ContentError(Type().name + " cannot be copied");
  std::unique_ptr<VisualGraph> copy(static_cast<VisualGraph*>(made.release()));
  copy->name = name + "(Clone)";
  copy->sourcePath_ = sourcePath();
  copy->Groups = Groups;
  copy->BlackboardProperties.reserve(BlackboardProperties.size());
  for (const auto& p : BlackboardProperties)
    copy->BlackboardProperties.push_back(p ? engine::Assets::Get().Clone(*p) : nullptr);
  copy->Nodes.reserve(Nodes.size());
  for (const auto& n : Nodes) {
    if (!n) {
      copy->Nodes.push_back(nullptr);
      continue;
    }
    std::unique_ptr<VisualGraphNode> node = CopyOrReflect<VisualGraphNode>(*n, n->CopyNode());
    // Set again here so that the guid holds whatever the kind's CopyNode did; connections and the
    // start node are found by it.
    node->CloneGuid(n->internal_guid);
    node->graph = copy.get();
    copy->Nodes.push_back(std::move(node));
  }
  // This reference points into the source graph, so the start node is looked up again by guid
  // among the copied nodes; without one the copy has none either.
  VisualGraphNode* start = StartingNode.get();
  copy->StartingNode = start ? copy->FindNodeByGuid(start->internal_guid) : nullptr;
  return copy;
}

std::unique_ptr<VisualGraph> VisualGraph::Clone() const {
  std::unique_ptr<VisualGraph> copy = CopyGraph();
  // Linking comes last because a connection may name a node later in the list.
  copy->InitializeGraph();
  return copy;
}

VisualGraphNode* VisualGraph::AddNode(const engine::TypeInfo& type) {
  std::unique_ptr<engine::Entity> made = type.create ? type.create() : nullptr;
  if (!engine::Cast<VisualGraphNode>(made.get())) {
    engine::LogWarning(name + ": '" + type.name + "' is not a node kind that can be made");
    return nullptr;
  }
  std::unique_ptr<VisualGraphNode> node(static_cast<VisualGraphNode*>(made.release()));
  node->internal_guid = engine::NewGuid();
  node->graph = this;
  // Init runs with guid and graph set, but before the node is in Nodes and before its standard
  // ports are added.
  node->Init();
  Nodes.push_back(std::move(node));
  VisualGraphNode* added = Nodes.back().get();
  // An input aggregate other than None gives an "Input" port, while only a Single output aggregate
  // gives an "Exit". The default of Single and Multiple yields just "Input"; a start node's None
  // and Single yields just "Exit".
  NodePortAggregateAttribute aggregate = added->Attributes().portAggregate;
  if (aggregate.InputPortAggregate != PortAggregate::None)
    added->AddPort("Input", PortDirection::Input)->CanBeRemoved = false;
  if (aggregate.OutputPortAggregate == PortAggregate::Single)
    added->AddPort("Exit", PortDirection::Output)->CanBeRemoved = false;
  return added;
}

void VisualGraph::RemoveNode(VisualGraphNode* node) {
  if (!node) return;
  // Must come before the erase: the node's ports are needed to reach the far ends and take their
  // records off.
  node->ClearConnections();
  for (auto it = Nodes.begin(); it != Nodes.end(); ++it)
    if (it->get() == node) {
      Nodes.erase(it);
      return;
    }
}

void VisualGraph::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  // The start node is stored as a guid. It is read into this local first and turned into a
  // reference only after Nodes has been read, as the lookup needs them.
  std::string start;
  if (!a.reading() && StartingNode) start = StartingNode->internal_guid;
  a("StartingNode", start);
  a("Nodes", Nodes);
  a("Groups", Groups);
  a("BlackboardProperties", BlackboardProperties);
  if (a.reading()) {
    for (auto& n : Nodes)
      if (n) n->graph = this;
    StartingNode = start.empty() ? nullptr : FindNodeByGuid(start);
    if (!start.empty() && !StartingNode) {
      if (a.strict()) a.Fail("StartingNode", start + " names no node of the graph");
      engine::LogWarning(a.where() + ": StartingNode " + start + " names no node of the graph");
    }
    // Reading does not link connections; outside strict mode a bad one is first reported by
    // InitializeGraph.
    if (a.strict()) RejectDanglingConnections(a);
  }
}

// Checks that the named node and port exist, not that the far port keeps a record in return;
// InitializeGraph warns about that case.
void VisualGraph::RejectDanglingConnections(const engine::Archive& a) const {
  // Authored connections must land: one that names a missing node or port would drop an option or a step
  // without a word during play.
  const GuidIndex byGuid(Nodes);
  for (size_t i = 0; i < Nodes.size(); ++i) {
    const VisualGraphNode* n = Nodes[i].get();
    if (!n) continue;
    for (size_t k = 0; k < n->Ports.size(); ++k) {
      const VisualGraphPort* p = n->Ports[k].get();
      if (!p) continue;
      for (size_t c = 0; c < p->Connections.size(); ++c) {
        const VisualGraphPortConnection& link = p->Connections[c];
        // The texts are made only for a failure: a long story has hundreds of thousands of connections.
        auto fail = [&](const std::string& what) {
          a.Fail("Nodes[" + std::to_string(i) + "].Ports[" + std::to_string(k) + "].Connections[" +
                     std::to_string(c) + "]",
                 "the connection from port '" + p->Name + "' of " + n->Type().name + " " + n->internal_guid +
                     what);
        };
        if (link.node_guid.empty()) fail(" names no node (node_guid is empty)");
        // The checks rely on fail not returning: found is dereferenced right after its null test.
        const VisualGraphNode* found = byGuid.Find(link.node_guid);
        if (!found) fail(" names node " + link.node_guid + ", which the graph does not hold");
        if (!found->FindPortByGuid(link.port_guid))
          fail(" names port " + link.port_guid + ", which " + found->Type().name + " " + link.node_guid +
               " does not have");
      }
    }
  }
}
