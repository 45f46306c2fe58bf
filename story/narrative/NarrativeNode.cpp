/*
 * Gives the story nodes their behaviour. Entering or leaving a node collects the trigger nodes on
 * that side, directly linked or behind branches, and runs them; a restore runs only those that
 * just present. Advancing picks the next display node and hands it to the running graph's
 * SwitchNode. An option advances the same way but is not the graph's current node, so it runs its
 * own exit triggers. Visit counters and chosen options are kept in the player's store, not in the
 * nodes, so they outlast a single graph copy.
 */
#include "story/narrative/NarrativeNode.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"
#include "story/text/TextVariable.h"

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Instance may have to create a player, which then has no store, so callers check the result for
// null.
NarrativeDataBase* Store() { return NarrativeManager::Instance()->DataBase(); }

std::string GraphName(const NarrativeNode& node) {
  const VisualGraph* g = node.graph.get();
  return g ? g->name : std::string("(no graph)");
}

// Turns the raw pointers into references; the trigger loops ask get() on each and pass over one
// that is empty when its turn comes.
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& list) {
  return std::vector<engine::Ref<T>>(list.begin(), list.end());
}

}  // namespace

// ---- ports

VisualGraphPortConnection* NarrativePort::Connect(VisualGraphNode* targetNode) {
  if (!targetNode) return nullptr;
  // A port holds at most one connection to a given node; a second attempt returns nothing and
  // changes nothing.
  if (FindConnectionByNodeGuid(targetNode->internal_guid)) return nullptr;
  // Links run between opposite sides: an output port looks for the target's "Input", an input port
  // for its "Exit". A target without that port cannot be connected.
  VisualGraphPort* target = targetNode->FindPortByName(Direction == PortDirection::Output ? "Input" : "Exit");
  if (!target) return nullptr;
  VisualGraphPortConnection c;
  c.node_guid = targetNode->internal_guid;
  c.port_guid = target->guid;
  c.Link(targetNode, target);
  Connections.push_back(std::move(c));
  // Points into the vector, so it holds only until Connections next grows or shrinks.
  return &Connections.back();
}

void NarrativePort::Reflect(engine::Archive& a) {
  VisualGraphPort::Reflect(a);
  a("conditionConfig", conditionConfig);
}

// ---- the common node

NodeAttributes NarrativeNode::Attributes() const {
  // Starts from the base's attributes and changes one entry, as the overrides below do. New ports
  // default to NarrativePort, the only kind NarrativeNode::Connect accepts.
  NodeAttributes attributes = VisualGraphNode::Attributes();
  attributes.defaultPortType = DefaultPortTypeAttribute{&NarrativePort::StaticType()};
  return attributes;
}

// A short label for the log; a guid of fewer than 8 characters is used whole.
std::string NarrativeNode::Describe() const { return Type().name + " " + internal_guid.substr(0, 8); }

// Directly linked triggers come first, then each branch's results from back to front, without
// repeats. With direct trigger 1 and a branch that yields 2, 3, 1, the order is 1, 3, 2. A trigger
// listed twice would otherwise run twice on one entry or exit.
std::vector<TriggerNode*> NarrativeNode::CollectTriggers(PortDirection direction) const {
  std::vector<TriggerNode*> list = GetPortNodesWithCondition<TriggerNode>(direction);
  for (BranchNode* branch : GetPortNodesWithCondition<BranchNode>(direction)) {
    std::vector<NarrativeNode*> results = branch->GetResultNodes();
    for (auto it = results.rbegin(); it != results.rend(); ++it)
      if (auto* trigger = engine::Cast<TriggerNode>(*it); trigger && !Contains(list, trigger))
        list.push_back(trigger);
  }
  return list;
}

void NarrativeNode::OnEnter(VisualGraphNode*) {
  editor_ActiveNode = true;
  // The whole list is settled before the first trigger runs, so a trigger that changes story
  // variables does not alter which others run this time.
  inputTriggerNodes = Refs(CollectTriggers(PortDirection::Input));
  std::vector<engine::Ref<TriggerNode>> triggers = inputTriggerNodes;  // a trigger may enter this node again
  for (auto& t : triggers)
    if (TriggerNode* trigger = t.get()) trigger->Trigger();
}

// Rebuilds the entry state of a saved node but runs only the triggers that answer yes to
// PresentsOnly; the others already had their effect when the player first came here. TriggerEvent
// is not called either.
void NarrativeNode::OnRestore() {
  editor_ActiveNode = true;
  inputTriggerNodes = Refs(CollectTriggers(PortDirection::Input));
  std::vector<engine::Ref<TriggerNode>> triggers = inputTriggerNodes;
  for (auto& t : triggers)
    if (TriggerNode* trigger = t.get(); trigger && trigger->PresentsOnly()) trigger->Trigger();
}

void NarrativeNode::OnExit(VisualGraphNode*) {
  editor_ActiveNode = false;
  // An exit trigger can lead back into this method for the same node. Restoring the earlier value,
  // not plain false, keeps the flag set until the outermost exit ends.
  // NarrativeBehaviour::StopCopy reads it to avoid starting a second exit.
  bool wasExiting = exiting_;
  exiting_ = true;
  outputTriggerNodes = Refs(CollectTriggers(PortDirection::Output));
  std::vector<engine::Ref<TriggerNode>> triggers = outputTriggerNodes;
  // A failing exit trigger is logged and goes no further, so SwitchNode can still move on to the
  // next node; entry triggers have no such guard.
  try {
    for (auto& t : triggers)
      if (TriggerNode* trigger = t.get()) trigger->Trigger();
  } catch (const std::exception& e) {
    engine::LogWarning(GraphName(*this) + ": an exit trigger of " + Describe() + " failed (" + e.what() +
                       "); the remaining exit triggers are skipped");
  } catch (...) {
    engine::LogWarning(GraphName(*this) + ": an exit trigger of " + Describe() +
                       " failed; the remaining exit triggers are skipped");
  }
  exiting_ = wasExiting;
}

// Takes the first display node from a list in which branch results stand before direct links, and
// a later branch before an earlier one. With direct node 1, a first branch yielding 2, 3 and a
// second yielding 4, the list grows from 1 to 2, 3, 1 and then 4, 2, 3, 1, so node 4 is next.
void NarrativeNode::SwitchNextDefaultNode() {
  DisplayNode* target = nullptr;
  if (FindPortByName("Exit")) {
    std::vector<DisplayNode*> candidates = GetPortNodesWithCondition<DisplayNode>(PortDirection::Output);
    for (BranchNode* branch : GetPortNodesWithCondition<BranchNode>(PortDirection::Output)) {
      std::vector<NarrativeNode*> results = branch->GetResultNodes();
      // Inserting at the front from last to first keeps a branch's own order.
      for (auto it = results.rbegin(); it != results.rend(); ++it)
        if (auto* display = engine::Cast<DisplayNode>(*it)) candidates.insert(candidates.begin(), display);
    }
    for (DisplayNode* c : candidates)
      if (c) {
        target = c;
        break;
      }
  } else {
    engine::LogWarning(GraphName(*this) + ": " + Describe() +
                       " has no \"Exit\" port; advancing from it ends the story");
  }
  NarrativeGraph* running = narrativeGraph.get();
  if (!running) {
    engine::LogWarning(GraphName(*this) + ": " + Describe() +
                       " is not bound to a running story; advancing does nothing");
    return;
  }
  // With no candidate the target is null, and SwitchNode then leaves the current node and
  // announces the end of the story.
  running->SwitchNode(target);
}

VisualGraphPortConnection* NarrativeNode::Connect(VisualGraphPort* port, VisualGraphNode* targetNode) {
  // The port must belong to this node as well as be a NarrativePort; otherwise a link would be
  // added to some other node.
  bool mine = std::any_of(Ports.begin(), Ports.end(), [&](const auto& p) { return p.get() == port; });
  auto* narrativePort = engine::Cast<NarrativePort>(port);
  if (!mine || !narrativePort) return nullptr;
  return narrativePort->Connect(targetNode);
}

bool NarrativeNode::HasConnect(const VisualGraphNode* node) const {
  return !GetConnectPortIndexes(node).empty();
}

std::optional<PortDirection> NarrativeNode::GetConnectDirection(const VisualGraphNode* node) const {
  std::vector<int> indexes = GetConnectPortIndexes(node);
  if (indexes.empty()) return std::nullopt;
  // When several ports lead to the node, the lowest index decides: for indexes 1 and 3 the
  // direction of port 1 is returned.
  return Ports[size_t(indexes.front())]->Direction;
}

// Matches by saved guid and not by pointer, so a connection counts even before it is linked.
std::vector<int> NarrativeNode::GetConnectPortIndexes(const VisualGraphNode* node) const {
  std::vector<int> out;
  if (!node) return out;
  for (size_t i = 0; i < Ports.size(); ++i)
    if (Ports[i] && Ports[i]->FindConnectionByNodeGuid(node->internal_guid)) out.push_back(int(i));
  return out;
}

// ---- display nodes

void DisplayNode::TriggerEvent() {
  if (EventConfig* config = eventConfig.get()) config->Trigger();
}

// Triggers run before the event. TriggerEvent is virtual, so a repeating node advances its counter
// at this point.
void DisplayNode::OnEnter(VisualGraphNode* args) {
  NarrativeNode::OnEnter(args);
  TriggerEvent();
}

void DisplayNode::Reflect(engine::Archive& a) {
  NarrativeNode::Reflect(a);
  a("eventConfig", eventConfig);
}

NodeAttributes StoryDisplayNode::Attributes() const {
  NodeAttributes attributes = DisplayNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"DisplayNode/Story Node"};
  return attributes;
}

// Joins the texts whose condition holds, or that have none, each followed by a line break, and
// replaces variables once in the joined result. If the second of three texts fails its condition,
// the first and third remain, on a line each. Conditions are asked anew on each call.
std::string StoryDisplayNode::GetStoryText() {
  std::string text;
  for (const ConditionText& t : storyTexts) {
    ConditionConfig* condition = t.conditionConfig.get();
    if (condition && !condition->Result()) continue;
    text += t.storyText;
    text += '\n';
  }
  return TextVariableProcessor::ProcessVariable(text);
}

// Returns the raw first line of one entry, with no condition asked and no variable replaced.
// Without a line break, find gives npos and substr returns the whole text.
std::string StoryDisplayNode::GetLine(int index) const {
  if (index < 0 || size_t(index) >= storyTexts.size()) return "";
  const std::string& text = storyTexts[size_t(index)].storyText;
  return text.substr(0, text.find('\n'));
}

void StoryDisplayNode::Reflect(engine::Archive& a) {
  DisplayNode::Reflect(a);
  a("storyTexts", storyTexts);
  a("backgroundImage", backgroundImage);
  a("sound", sound);
}

NodeAttributes RepeatStoryDisplayNode::Attributes() const {
  NodeAttributes attributes = StoryDisplayNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"DisplayNode/RepeatStory Node"};
  return attributes;
}

// Counts the entry in the store and fires the end event once the last text is reached. With 3
// texts the counter goes 0, 1, 2, 3 and stays at 3; the end event fires on the third entry, which
// finds 2, and on each later one. Nodes that share a key share the count.
void RepeatStoryDisplayNode::TriggerEvent() {
  NarrativeDataBase* store = Store();
  if (!store) return;
  int visits = store->GetData<int>(counterDataKeyName);
  int count = int(storyTexts.size());
  if (visits >= count - 1)
    if (EventConfig* end = onEndEventConfig.get()) end->Trigger();
  store->SetData(counterDataKeyName, std::min(visits + 1, count));
}

std::unique_ptr<VisualGraphNode> RepeatStoryDisplayNode::CopyNode() const {
  auto copy = std::make_unique<RepeatStoryDisplayNode>(*this);
  // The flag is per copy, so a new copy logs its own warning once instead of inheriting the
  // silence.
  copy->emptyLogged_ = false;
  return copy;
}

std::string RepeatStoryDisplayNode::GetStoryText() {
  NarrativeDataBase* store = Store();
  if (!store) return "";
  int count = int(storyTexts.size());
  if (count == 0) {
    if (!emptyLogged_)
      engine::LogWarning(GraphName(*this) + ": " + Describe() + " has no texts to repeat; it shows none");
    emptyLogged_ = true;
    return "";
  }
  // The counter was raised on entry, so text 0 belongs to count 1: with 3 texts, counts 1, 2, 3
  // give 0, 1, 2, and a count of 0 also gives 0. The return above for an empty list matters, as
  // std::clamp needs its lower bound not to exceed the upper.
  int index = std::clamp(store->GetData<int>(counterDataKeyName) - 1, 0, count - 1);
  return TextVariableProcessor::ProcessVariable(storyTexts[size_t(index)].storyText);
}

void RepeatStoryDisplayNode::Reflect(engine::Archive& a) {
  StoryDisplayNode::Reflect(a);
  a("counterDataKeyName", counterDataKeyName);
  a("onEndEventConfig", onEndEventConfig);
}

NodeAttributes ImageDisplayNode::Attributes() const {
  NodeAttributes attributes = DisplayNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"DisplayNode/Image Node"};
  return attributes;
}

void ImageDisplayNode::Reflect(engine::Archive& a) {
  DisplayNode::Reflect(a);
  a("texture2D", texture2D);
}

NodeAttributes VideoDisplayNode::Attributes() const {
  NodeAttributes attributes = DisplayNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"DisplayNode/Video Node"};
  return attributes;
}

void VideoDisplayNode::Reflect(engine::Archive& a) {
  DisplayNode::Reflect(a);
  a("videoClip", videoClip);
  a("customSize", customSize);
  a("size", size);
  a("pos", pos);
}

std::unique_ptr<VisualGraphNode> PropDisplayNode::CopyNode() const {
  auto copy = std::make_unique<PropDisplayNode>(*this);
  copy->instance = nullptr;  // the panel shown by this node belongs to it, not to the copy
  return copy;
}

engine::Object* PropDisplayNode::GetPropInstance(engine::Transform* parent) {
  engine::Template* t = prop.get();
  if (!t) return nullptr;
  engine::Object* made = engine::Instantiate(*t, parent);
  // Remembered so that OnExit can destroy it; the overload without a parent records nothing and
  // leaves the object to its caller.
  instance = made;
  return made;
}

engine::Object* PropDisplayNode::GetPropInstance() {
  engine::Template* t = prop.get();
  return t ? engine::Instantiate(*t, nullptr) : nullptr;
}

void PropDisplayNode::OnExit(VisualGraphNode* args) {
  // Exit triggers run first, while the shown object still exists.
  DisplayNode::OnExit(args);
  if (engine::Object* made = instance.get()) made->world().Destroy(made);
  instance = nullptr;
}

void PropDisplayNode::Reflect(engine::Archive& a) {
  DisplayNode::Reflect(a);
  a("prop", prop);
  a("destoryOnExit", destoryOnExit);
}

// ---- options

const std::string& OptionNode::TriggeredKey() const {
  constexpr std::string_view kPrefix = "OptionNode.Triggered.";
  // The key is cached and rebuilt when the guid has changed. The length test must come first:
  // compare throws when its start lies beyond the end, as it would for the still empty key. The
  // prefix has 21 characters, so a guid of 32 would need a key of 53.
  if (triggeredKey_.size() != kPrefix.size() + internal_guid.size() ||
      triggeredKey_.compare(kPrefix.size(), std::string::npos, internal_guid) != 0)
    triggeredKey_ = std::string(kPrefix) + internal_guid;
  return triggeredKey_;
}

// Without a store this is false, so a once-only option then stays open to choose.
bool OptionNode::Triggered() const {
  NarrativeDataBase* store = Store();
  return store && store->GetData<bool>(TriggeredKey());
}

void OptionNode::SetTriggered(bool value) {
  if (NarrativeDataBase* store = Store()) store->SetData(TriggeredKey(), value);
}

bool OptionNode::CanBeOption() const {
  ConditionConfig* c = condition.get();
  return !c || c->Result();
}

// Moves the story on first, then runs the option's own output triggers and event, and marks it as
// chosen last. The mark is set for every option, not just once-only ones.
void OptionNode::SwitchNextDefaultNode() {
  if (once && Triggered()) return;
  NarrativeNode::SwitchNextDefaultNode();
  // SwitchNode exits only the graph's current display node, so the option has to run its own exit
  // triggers here.
  OnExit(nullptr);
  if (EventConfig* config = eventConfig.get()) config->Trigger();
  if (!Triggered()) SetTriggered(true);
}

NodeAttributes OptionNode::Attributes() const {
  NodeAttributes attributes = NarrativeNode::Attributes();
  attributes.portAggregate = {PortAggregate::Single, PortAggregate::Single};
  attributes.canNotConnectSameNode = CanNotConnectSameNodeAttribute{};
  return attributes;
}

void OptionNode::Reflect(engine::Archive& a) {
  NarrativeNode::Reflect(a);
  a("condition", condition);
  a("once", once);
  a("eventConfig", eventConfig);
}

NodeAttributes StoryOptionNode::Attributes() const {
  NodeAttributes attributes = OptionNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"Options/StoryOption"};
  return attributes;
}

void StoryOptionNode::Reflect(engine::Archive& a) {
  OptionNode::Reflect(a);
  a("optionText", optionText);
}

// ---- branches

std::unique_ptr<VisualGraphNode> BranchNode::CopyNode() const {
  auto copy = std::make_unique<BranchNode>(*this);
  // Each copy reports a cycle once for itself.
  copy->cycleLogged_ = false;
  return copy;
}

// The results in first-seen order, each once. A few are checked by walking the list; a wide branch gets a
// set, so its cost stays linear in its outputs.
struct BranchNode::Results {
  std::vector<NarrativeNode*> list;
  std::unordered_set<const NarrativeNode*> seen;

  void Add(NarrativeNode* node) {
    constexpr size_t kWalked = 16;
    if (seen.empty()) {
      if (Contains(list, node)) return;
      list.push_back(node);
      // An empty set means the list is still short enough to walk. Adding the 17th result copies
      // all 17 into the set, so earlier results are still recognised; from then on the set
      // decides.
      if (list.size() > kWalked) seen.insert(list.begin(), list.end());
      return;
    }
    if (seen.insert(node).second) list.push_back(node);
  }
};

std::vector<NarrativeNode*> BranchNode::GetResultNodes() const {
  std::vector<const BranchNode*> path;
  Results results;
  CollectResults(path, results);
  // A member of a local is not moved out implicitly; without std::move the list would be copied.
  return std::move(results.list);
}

// Walks the outputs depth first, putting a nested branch's results where that branch stands. The
// path holds only the branches now being resolved: if branches 1 and 2 under one parent both lead
// to branch 3, it is resolved twice without counting as a cycle, and Results keeps each node once.
void BranchNode::CollectResults(std::vector<const BranchNode*>& path, Results& results) const {
  path.push_back(this);
  for (NarrativeNode* node : GetPortNodesWithCondition<NarrativeNode>(PortDirection::Output)) {
    if (auto* branch = engine::Cast<BranchNode>(node)) {
      if (std::find(path.begin(), path.end(), branch) != path.end()) {
        // Resolving it again would never end.
        if (!cycleLogged_)
          engine::LogWarning(GraphName(*this) + ": branch cycle: " + Describe() + " leads back to " +
                             branch->Describe() + "; the repeated branch is skipped");
        cycleLogged_ = true;
        continue;
      }
      branch->CollectResults(path, results);
    } else {
      results.Add(node);
    }
  }
  // Taken off again so that a sibling may still lead to this branch.
  path.pop_back();
}

NodeAttributes BranchNode::Attributes() const {
  NodeAttributes attributes = NarrativeNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"BranchNode/BranchNode"};
  return attributes;
}

// ---- triggers

NodeAttributes TriggerNode::Attributes() const {
  NodeAttributes attributes = NarrativeNode::Attributes();
  attributes.portAggregate = {PortAggregate::Single, PortAggregate::None};
  return attributes;
}

void EventTriggerNode::Trigger() {
  if (EventConfig* c = config.get()) c->Trigger();
}

// Replaces the common entry: it fires the event without collecting triggers of its own.
void EventTriggerNode::OnEnter(VisualGraphNode*) { Trigger(); }

NodeAttributes EventTriggerNode::Attributes() const {
  NodeAttributes attributes = TriggerNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"TriggerNode/Event Node"};
  return attributes;
}

void EventTriggerNode::Reflect(engine::Archive& a) {
  TriggerNode::Reflect(a);
  a("config", config);
}

// Without a clip the request is dropped and the music playing now is left alone.
void MusicTriggerNode::Trigger() {
  engine::AudioClipAsset* clip = musicClip.get();
  if (!clip) return;
  if (AudioComponent* audio = GameEntry::Audio()) audio->FadeMusic(clip, volume);
}

NodeAttributes MusicTriggerNode::Attributes() const {
  NodeAttributes attributes = TriggerNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"TriggerNode/MusicTrigger Node"};
  return attributes;
}

void MusicTriggerNode::Reflect(engine::Archive& a) {
  TriggerNode::Reflect(a);
  a("musicClip", musicClip);
  a("volume", volume);
}

// Like the music trigger, does nothing without a clip or an audio component.
void SoundTriggerNode::Trigger() {
  engine::AudioClipAsset* clip = soundClip.get();
  if (!clip) return;
  if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(clip, volume);
}

NodeAttributes SoundTriggerNode::Attributes() const {
  NodeAttributes attributes = TriggerNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"TriggerNode/SoundTrigger Node"};
  return attributes;
}

void SoundTriggerNode::Reflect(engine::Archive& a) {
  TriggerNode::Reflect(a);
  a("soundClip", soundClip);
  a("volume", volume);
}

// Looks the guid up in the target asset, so the result is the asset's node and not one of a
// running copy. An empty or unknown guid, or a node of another kind, gives null, and the graph
// then starts from its first display node.
DisplayNode* SwitchGraphTriggerNode::TargetNode() const {
  NarrativeGraph* target = targetGraph.get();
  if (!target || targetNode.empty()) return nullptr;
  return engine::Cast<DisplayNode>(target->FindNodeByGuid(targetNode));
}

void SwitchGraphTriggerNode::Trigger() {
  NarrativeManager* player = NarrativeManager::Instance();
  // Stops the running copy, which raises its stop counter. If this trigger runs during an exit,
  // the SwitchNode that began the exit sees the change and returns without entering its target.
  // With no target graph the story simply ends here.
  player->ClearNarrativeGraph();
  player->SetNarrativeGraph(targetGraph.get(), TargetNode());
}

void SwitchGraphTriggerNode::OnEnter(VisualGraphNode*) { Trigger(); }

NodeAttributes SwitchGraphTriggerNode::Attributes() const {
  NodeAttributes attributes = TriggerNode::Attributes();
  attributes.nodeName = NodeNameAttribute{"TriggerNode/SwitchGraph Node"};
  return attributes;
}

void SwitchGraphTriggerNode::Reflect(engine::Archive& a) {
  TriggerNode::Reflect(a);
  a("targetGraph", targetGraph);
  // Saved as a guid and resolved only when the trigger runs.
  a("targetNode", targetNode);
}
