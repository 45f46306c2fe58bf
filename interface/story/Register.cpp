/*
 * Fills the engine's type registry for the story screen in two groups: first the classes, then
 * those of their methods that can be reached by a string. Each method entry names its class, so
 * the same string could serve two classes.
 */
#include "interface/story/Register.h"

#include "interface/display/ClickInteractiveUI.h"
#include "interface/display/DialogueDisplayUI.h"
#include "interface/display/DisplayUI.h"
#include "interface/display/ImageDisplayUI.h"
#include "interface/display/InteractiveDisplayUI.h"
#include "interface/display/InteractiveUI.h"
#include "interface/display/MoveObjectToPosInteractiveUI.h"
#include "interface/display/SoundConfig.h"
#include "interface/display/VideoDisplayUI.h"
#include "interface/story/OptionUI.h"
#include "interface/story/OptionUIEffect.h"
#include "interface/story/StoryDisplayUI.h"
#include "interface/story/StoryUIForm.h"

void RegisterStoryScreenTypes() {
  using engine::Types;
  Types::Register<StoryUIForm>();
  Types::Register<DisplayUI>();
  Types::Register<StoryDisplayUI>();
  Types::Register<OptionUI>();
  Types::Register<OptionUIEffectController>();
  Types::Register<ChooseOptionUIEffect>();
  Types::Register<ImageDisplayUI>();
  Types::Register<VideoDisplayUI>();
  Types::Register<InteractiveDisplayUI>();
  Types::Register<DialogueDisplayUI>();
  Types::Register<InteractiveUI>();
  Types::Register<ClickInteractiveUI>();
  Types::Register<MoveObjectToPosInteractiveUI>();
  Types::Register<SoundConfig>();

  // These strings are separate from the C++ names. A C++ method can be renamed without touching
  // its string, but changing a string breaks whatever still calls the method by the old one.
  Types::Method<StoryUIForm>("SwitchNextNarrativeNode", &StoryUIForm::SwitchNextNarrativeNode);
  Types::Method<StoryUIForm>("Show", &StoryUIForm::Show);
  Types::Method<StoryUIForm>("Hide", &StoryUIForm::Hide);
  // The argument is added to a running sum, and typing ends once that sum is above 0; starting
  // from 0, a small positive value works as well as a large one.
  Types::Method<StoryDisplayUI>("ProgressSpeedUp", &StoryDisplayUI::ProgressSpeedUp);
  Types::Method<DialogueDisplayUI>("OnNextButtonClicked", &DialogueDisplayUI::OnNextButtonClicked);
  Types::Method<InteractiveUI>("CloseInteractive", &InteractiveUI::CloseInteractive);
  // Here the two names differ: the string SwitchToNode reaches SwitchToNodeByGuid.
  Types::Method<InteractiveUI>("SwitchToNode", &InteractiveUI::SwitchToNodeByGuid);
  Types::Method<InteractiveUI>("SwitchToGraph", &InteractiveUI::SwitchToGraph);
  Types::Method<MoveObjectToPosInteractiveUI>("VerifyObjectToTarget", &MoveObjectToPosInteractiveUI::VerifyObjectToTarget);
}
