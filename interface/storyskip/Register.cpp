/*
 * Registers the behaviours of this folder by type, binds some of their methods to string names and
 * hands the mask functions to the meta dialogue.
 */
#include "interface/storyskip/Register.h"

#include "engine/core/type.h"
#include "interface/storyskip/CinemaMaskUIForm.h"
#include "interface/storyskip/NarrativeStorySelectUI.h"
#include "interface/storyskip/StorySelectorUIForm.h"
#include "interface/storyskip/StorySkipUIForm.h"
#include "interface/storyskip/TabBarUIForm.h"
#include "story/dialogue/MetaCommand.h"

void RegisterStorySkipTypes() {
  using engine::Types;
  Types::Register<StorySkipUIForm>();
  Types::Register<StorySelectorUIForm>();
  Types::Register<NarrativeStorySelectUI>();
  Types::Register<TabBarUIForm>();
  Types::Register<CinemaMaskUIForm>();
  // The meta dialogue's mask commands.
  MetaCommandHosts().showCinemaMask = &CinemaMaskUIForm::ShowCinemaMask;
  // Both mask hooks are static functions, so they can be set before any mask object exists.
  MetaCommandHosts().hideCinemaMask = &CinemaMaskUIForm::HideCinemaMask;
  // Designer calls find these methods by the string, so the string has to stay the same even if
  // the C++ method is renamed.
  Types::Method<StorySkipUIForm>("OnSkipButtonClick", &StorySkipUIForm::OnSkipButtonClick);
  Types::Method<StorySkipUIForm>("ShowStorySelector", &StorySkipUIForm::ShowStorySelector);
  Types::Method<StorySelectorUIForm>("OpenProgressMenu", &StorySelectorUIForm::OpenProgressMenu);
  Types::Method<TabBarUIForm>("CheckTabButton", &TabBarUIForm::CheckTabButton);
}
