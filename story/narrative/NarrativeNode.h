// The story graph's node kinds: display nodes the player sees, options, pass-through branches and triggers.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/source.h"
#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "framework/condition/ConditionConfig.h"
#include "story/data/EventConfig.h"
#include "story/graph/VisualGraph.h"

class NarrativeGraph;
class TriggerNode;
class BranchNode;

// Editor style sheets of a node family (the graph editor reads them; play does not).
struct NarrativeNodeStyleAttribute {
  std::string darkStyle;
  std::string lightStyle;
};

// The port class of every story node: while its chain is set and false, none of its connections leads
// anywhere.
class NarrativePort : public VisualGraphPort {
  ENGINE_TYPE(NarrativePort, VisualGraphPort)
 public:
  std::unique_ptr<VisualGraphPort> CopyPort() const override {
    return &Type() == &StaticType() ? std::make_unique<NarrativePort>(*this) : nullptr;
  }
  engine::Ref<ConditionConfig> conditionConfig;

  // Editor operation: a linked record naming `targetNode`'s "Input" (from an output) or "Exit" (from an
  // input), unless this port already names that node. Only this end gets a record.
  VisualGraphPortConnection* Connect(VisualGraphNode* targetNode);

  void Reflect(engine::Archive& a) override;
};

// Base of the story node kinds.
class NarrativeNode : public VisualGraphNode {
  ENGINE_TYPE(NarrativeNode, VisualGraphNode)
 public:
  engine::Ref<NarrativeGraph> narrativeGraph;  // the running copy, bound by its Init
  std::vector<engine::Ref<TriggerNode>> inputTriggerNodes;
  std::vector<engine::Ref<TriggerNode>> outputTriggerNodes;

  // Moves the story to the next display node behind "Exit" (branch results first); none ends the story.
  virtual void SwitchNextDefaultNode();
  // Fires the input-side triggers; a failing trigger reaches the caller. `args` is not read.
  virtual void OnEnter(VisualGraphNode* args);
  // Entered again from a save slot: only the input-side triggers that present the node (music, sound)
  // fire. Its data changes are in the slot already, so the event configuration and the other triggers
  // stay quiet, or each load would apply them once more.
  void OnRestore();
  virtual void OnUpdate() {}
  // Fires the output-side triggers; the first that fails stops the rest (logged) and the step goes on.
  virtual void OnExit(VisualGraphNode* args);

  // The linked nodes of kind T behind this node's ports of `direction` whose chains hold (duplicates kept).
  template <class T>
  std::vector<T*> GetPortNodesWithCondition(PortDirection direction) const;
  template <class T>
  std::vector<T*> GetPortNodesWithCondition() const;

  // Editor operations.
  VisualGraphPortConnection* Connect(VisualGraphPort* port, VisualGraphNode* targetNode);
  bool HasConnect(const VisualGraphNode* node) const;
  std::optional<PortDirection> GetConnectDirection(const VisualGraphNode* node) const;
  std::vector<int> GetConnectPortIndexes(const VisualGraphNode* node) const;

  NodeAttributes Attributes() const override;
  // Whether this node's OnExit is running (a trigger inside it may stop the story).
  bool exiting() const { return exiting_; }
  // The kind's class name and the first eight digits of its guid, for log and report lines.
  std::string Describe() const;

 protected:
  NarrativeNode() = default;
  // The authored fields only: the copy is bound to no graph and has no triggers gathered.
  NarrativeNode(const NarrativeNode& other) : VisualGraphNode(other) {}
  // Direct trigger nodes of that side, then the trigger results of that side's branches walked last to first.
  std::vector<TriggerNode*> CollectTriggers(PortDirection direction) const;

 private:
  template <class T>
  static void AppendPortNodes(const VisualGraphPort& port, std::vector<T*>& out);
  bool exiting_ = false;
};

// Base of the kinds that can be the current node.
class DisplayNode : public NarrativeNode {
  ENGINE_TYPE(DisplayNode, NarrativeNode)
 public:
  engine::Ref<EventConfig> eventConfig;

  // Runs the event configuration, when set.
  virtual void TriggerEvent();
  void OnEnter(VisualGraphNode* args) override;
  void Reflect(engine::Archive& a) override;

 protected:
  DisplayNode() = default;
};

// One text of a story node, shown while its chain holds (or always).
struct ConditionText {
  engine::Ref<ConditionConfig> conditionConfig;
  std::string storyText;

  void Reflect(engine::Archive& a) {
    a("conditionConfig", conditionConfig);
    a("storyText", storyText);
  }
};

// "DisplayNode/Story Node": lines of text, a background picture and a sound.
class StoryDisplayNode : public DisplayNode {
  ENGINE_TYPE(StoryDisplayNode, DisplayNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<StoryDisplayNode>(*this);
  }
  std::vector<ConditionText> storyTexts;
  engine::Ref<engine::Asset> backgroundImage;  // a picture asset
  engine::Ref<engine::AudioClipAsset> sound;

  // Every text whose chain holds, each followed by "\n", with its time tokens replaced.
  virtual std::string GetStoryText();
  // The part of text `index` before its first line break; empty out of range.
  std::string GetLine(int index) const;

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "DisplayNode/RepeatStory Node": the next text on each visit, the last one repeating.
class RepeatStoryDisplayNode : public StoryDisplayNode {
  ENGINE_TYPE(RepeatStoryDisplayNode, StoryDisplayNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override;
  std::string counterDataKeyName;  // the story variable counting visits
  engine::Ref<EventConfig> onEndEventConfig;

  // Instead of the event configuration: the end configuration from the last text on, and the counter.
  void TriggerEvent() override;
  std::string GetStoryText() override;

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;

 private:
  bool emptyLogged_ = false;
};

// "DisplayNode/Image Node".
class ImageDisplayNode : public DisplayNode {
  ENGINE_TYPE(ImageDisplayNode, DisplayNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<ImageDisplayNode>(*this);
  }
  engine::Ref<engine::Asset> texture2D;  // a picture asset

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "DisplayNode/Video Node".
class VideoDisplayNode : public DisplayNode {
  ENGINE_TYPE(VideoDisplayNode, DisplayNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<VideoDisplayNode>(*this);
  }
  engine::Ref<engine::Asset> videoClip;  // a video asset
  bool customSize = false;
  glm::vec2 size{0.0f};
  glm::vec2 pos{0.0f};

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// An interactive panel made from a template while the node is shown.
class PropDisplayNode : public DisplayNode {
  ENGINE_TYPE(PropDisplayNode, DisplayNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override;
  engine::Ref<engine::Template> prop;
  bool destoryOnExit = false;            // not read: leaving always removes the instance
  engine::Ref<engine::Object> instance;  // run-time

  // Made under `parent`; it becomes the node's instance.
  engine::Object* GetPropInstance(engine::Transform* parent);
  // Another object from the template, with no parent, which the node does not track.
  engine::Object* GetPropInstance();
  // Also destroys the node's instance.
  void OnExit(VisualGraphNode* args) override;

  void Reflect(engine::Archive& a) override;
};

// Base of the player's choices behind a display node.
class OptionNode : public NarrativeNode {
  ENGINE_TYPE(OptionNode, NarrativeNode)
 public:
  engine::Ref<ConditionConfig> condition;
  bool once = false;
  engine::Ref<EventConfig> eventConfig;

  // The story variable "OptionNode.Triggered.{guid}"; false (and writes ignored) without a variable store.
  bool Triggered() const;
  void SetTriggered(bool value);
  bool CanBeOption() const;
  // What choosing it does: the step behind its "Exit", its output-side triggers, its event, the chosen mark.
  void SwitchNextDefaultNode() override;

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;

 protected:
  OptionNode() = default;

 private:
  // The variable's key, made again only when the guid changed (every offer and choice reads it).
  const std::string& TriggeredKey() const;
  mutable std::string triggeredKey_;
};

// "Options/StoryOption".
class StoryOptionNode : public OptionNode {
  ENGINE_TYPE(StoryOptionNode, OptionNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<StoryOptionNode>(*this);
  }
  std::string optionText;  // the button text, one to three lines

  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "BranchNode/BranchNode": a junction whose output connections its port chains filter.
class BranchNode : public NarrativeNode {
  ENGINE_TYPE(BranchNode, NarrativeNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override;
  // The nodes behind the outputs, branches replaced by their own results, each once, in first-seen order.
  // A branch already being resolved (a cycle) is skipped with a warning.
  std::vector<NarrativeNode*> GetResultNodes() const;

  NodeAttributes Attributes() const override;

 private:
  struct Results;
  void CollectResults(std::vector<const BranchNode*>& path, Results& results) const;
  mutable bool cycleLogged_ = false;
};

// Base of the side effects that fire when the node they hang on is entered or left.
class TriggerNode : public NarrativeNode {
  ENGINE_TYPE(TriggerNode, NarrativeNode)
 public:
  virtual void Trigger() = 0;
  // Whether it only presents its node, and so fires when a save slot enters the node again.
  virtual bool PresentsOnly() const { return false; }
  NodeAttributes Attributes() const override;
};

// "TriggerNode/Event Node".
class EventTriggerNode : public TriggerNode {
  ENGINE_TYPE(EventTriggerNode, TriggerNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<EventTriggerNode>(*this);
  }
  engine::Ref<EventConfig> config;

  void Trigger() override;
  void OnEnter(VisualGraphNode* args) override;
  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "TriggerNode/MusicTrigger Node": fades the music to its clip.
class MusicTriggerNode : public TriggerNode {
  ENGINE_TYPE(MusicTriggerNode, TriggerNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<MusicTriggerNode>(*this);
  }
  bool PresentsOnly() const override { return true; }
  engine::Ref<engine::AudioClipAsset> musicClip;
  float volume = 0.3f;

  void Trigger() override;
  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "TriggerNode/SoundTrigger Node": plays its clip once.
class SoundTriggerNode : public TriggerNode {
  ENGINE_TYPE(SoundTriggerNode, TriggerNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<SoundTriggerNode>(*this);
  }
  bool PresentsOnly() const override { return true; }
  engine::Ref<engine::AudioClipAsset> soundClip;
  float volume = 1.0f;

  void Trigger() override;
  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// "TriggerNode/SwitchGraph Node": the story player stops and plays another graph.
class SwitchGraphTriggerNode : public TriggerNode {
  ENGINE_TYPE(SwitchGraphTriggerNode, TriggerNode)
 public:
  std::unique_ptr<VisualGraphNode> CopyNode() const override {
    return std::make_unique<SwitchGraphTriggerNode>(*this);
  }
  engine::Ref<NarrativeGraph> targetGraph;
  std::string targetNode;  // guid of a display node of targetGraph; empty: its first display node

  // The display node of the target asset that `targetNode` names, or nothing.
  DisplayNode* TargetNode() const;
  void Trigger() override;
  void OnEnter(VisualGraphNode* args) override;
  NodeAttributes Attributes() const override;
  void Reflect(engine::Archive& a) override;
};

// ---- templates

template <class T>
void NarrativeNode::AppendPortNodes(const VisualGraphPort& port, std::vector<T*>& out) {
  const auto* narrativePort = engine::Cast<NarrativePort>(&port);
  ConditionConfig* condition = narrativePort ? narrativePort->conditionConfig.get() : nullptr;
  for (const VisualGraphPortConnection& c : port.Connections) {
    if (condition && !condition->Result()) continue;  // asked again for every connection
    if (c.nodeType && !c.nodeType->IsA(T::StaticType())) continue;
    if (T* node = engine::Cast<T>(c.Node.get())) out.push_back(node);
  }
}

template <class T>
std::vector<T*> NarrativeNode::GetPortNodesWithCondition(PortDirection direction) const {
  std::vector<T*> out;
  for (const auto& p : Ports)
    if (p && p->Direction == direction) AppendPortNodes(*p, out);
  return out;
}

template <class T>
std::vector<T*> NarrativeNode::GetPortNodesWithCondition() const {
  std::vector<T*> out;
  for (const auto& p : Ports)
    if (p) AppendPortNodes(*p, out);
  return out;
}
