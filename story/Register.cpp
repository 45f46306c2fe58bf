/*
 * Fills the engine's type registry with the story classes and with the methods that content may
 * call by name. One function does it in a single pass: condition types first, then the node graph
 * and its blackboard properties, the story graph, the player, the variable and event assets, and
 * the meta dialogue. A type is registered before its methods are attached to it. Nothing is kept
 * here; the effect lies wholly in engine::Types.
 */
#include "story/Register.h"

#include "framework/condition/Register.h"
#include "story/data/DataCondition.h"
#include "story/data/EventConfig.h"
#include "story/data/NarrativeData.h"
#include "story/dialogue/Dialogue.h"
#include "story/dialogue/DialogueUIBehaviour.h"
#include "story/dialogue/MainThreadRunner.h"
#include "story/dialogue/MetaDialogueManager.h"
#include "story/dialogue/MetaDialogueUIForm.h"
#include "story/graph/Blackboard.h"
#include "story/graph/VisualGraph.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"
#include "story/narrative/NarrativeNode.h"

void RegisterStoryTypes() {
  // DataConditionConfig below derives from ConditionConfig, so the condition framework registers
  // its own types before it.
  RegisterConditionTypes();
  using engine::Types;

  // Node graph.
  Types::Register<VisualGraph>();
  Types::Register<VisualGraphNode>();
  Types::Register<VisualGraphStartNode>();
  Types::Register<VisualGraphPort>();
  // The empty angle brackets take the template's default argument and so name one concrete type; a
  // template cannot be registered as a whole.
  Types::Register<AbstractBlackboardProperty<>>();
  Types::Register<BoolBlackboardProperty>();
  Types::Register<IntBlackboardProperty>();
  Types::Register<FloatBlackboardProperty>();
  Types::Register<DoubleBlackboardProperty>();
  Types::Register<StringBlackboardProperty>();
  Types::Register<ColorBlackboardProperty>();
  Types::Register<RectBlackboardProperty>();
  Types::Register<RectIntBlackboardProperty>();
  Types::Register<Vector2BlackboardProperty>();
  Types::Register<Vector3BlackboardProperty>();
  Types::Register<Vector4BlackboardProperty>();
  Types::Register<Vector2IntBlackboardProperty>();
  Types::Register<Vector3IntBlackboardProperty>();
  Types::Register<LayerMaskBlackboardProperty>();
  Types::Register<ColliderBlackboardProperty>();
  Types::Register<TransformBlackboardProperty>();
  Types::Register<PropBlackboardProperty>();
  Types::Register<MaterialBlackboardProperty>();
  Types::Register<ObjectBlackboardProperty>();

  // Story graph and node kinds.
  Types::Register<NarrativeGraph>();
  Types::Register<NarrativePort>();
  Types::Register<NarrativeNode>();
  Types::Register<DisplayNode>();
  Types::Register<StoryDisplayNode>();
  Types::Register<RepeatStoryDisplayNode>();
  Types::Register<ImageDisplayNode>();
  Types::Register<VideoDisplayNode>();
  Types::Register<PropDisplayNode>();
  Types::Register<OptionNode>();
  Types::Register<StoryOptionNode>();
  Types::Register<BranchNode>();
  Types::Register<TriggerNode>();
  Types::Register<EventTriggerNode>();
  Types::Register<MusicTriggerNode>();
  Types::Register<SoundTriggerNode>();
  Types::Register<SwitchGraphTriggerNode>();

  // Story player.
  Types::Register<NarrativeBehaviour>();
  Types::Register<NarrativeManager>();
  // The text is the name content uses, separate from the C++ name. If the method is renamed, the
  // text has to stay, or existing content no longer finds it.
  Types::Method<NarrativeManager>("SwitchNextDefaultNode", &NarrativeManager::SwitchNextDefaultNode);
  Types::Method<NarrativeManager>("StopCurrentNarrative", &NarrativeManager::StopCurrentNarrative);
  // An overloaded name has no single address, so the cast picks the version that takes a graph
  // pointer.
  Types::Method<NarrativeManager>("PlayNarrative", static_cast<void (NarrativeManager::*)(NarrativeGraph*)>(
                                                       &NarrativeManager::PlayNarrative));

  // Story variables, events and data conditions.
  Types::Register<NarrativeDataBase>();
  Types::Method<NarrativeDataBase>("ClearAllData", &NarrativeDataBase::ClearAllData);
  Types::Method<NarrativeDataBase>("ClearData", &NarrativeDataBase::ClearData);
  Types::Register<EventConfig>();
  Types::Register<SetDataEventConfig>();
  Types::Register<SaveDataEventConfig>();
  // Trigger is virtual, so a call through this base pointer on a SetDataEventConfig or
  // SaveDataEventConfig runs that class's own override.
  Types::Method<EventConfig>("Trigger", &EventConfig::Trigger);
  Types::Register<DataConditionConfig>();

  // Meta dialogue.
  Types::Register<Dialogue>();
  Types::Register<DialogueUIBehaviour>();
  Types::Register<MetaDialogueManager>();
  Types::Register<MetaDialogueUIForm>();
  Types::Register<MainThreadRunner>();
  Types::Method<MetaDialogueManager>(
      "PlayDialogue",
      static_cast<void (MetaDialogueManager::*)(const std::string&)>(&MetaDialogueManager::PlayDialogue));
  Types::Method<MetaDialogueManager>("WaitPlayDialogue", &MetaDialogueManager::WaitPlayDialogue);
  Types::Method<MetaDialogueManager>("StopNowDialogue", &MetaDialogueManager::StopNowDialogue);
}
