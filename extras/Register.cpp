/*
 * Gathers the start-up wiring of the game in one function: it runs the registration function of
 * one subsystem after another, then installs what saving needs. The second half gives
 * ProgressParts the list of parts that make up a save slot and gives SaveSlots a way to find the
 * object that manages the slots. This is the place where the framework's save interfaces meet the
 * state, story and flow classes that fill them.
 */
#include "extras/Register.h"

#include "extras/console/Register.h"
#include "extras/eastereggs/Register.h"
#include "extras/gallery/Register.h"
#include "extras/keypad/Register.h"
#include "extras/prison/Register.h"
#include "extras/props/Register.h"
#include "extras/sidescroll/Register.h"
#include "flow/data/Register.h"
#include "flow/procedure/Register.h"
#include "flow/progress/ProgressManager.h"
#include "flow/utility/Register.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveRegister.h"
#include "framework/asset/AssetRegister.h"
#include "framework/progress/ProgressPart.h"
#include "framework/progress/SaveSlots.h"
#include "framework/screen/Register.h"
#include "interface/archive/Register.h"
#include "interface/characteristicui/Register.h"
#include "interface/endingui/Register.h"
#include "interface/flow/Register.h"
#include "interface/hud/Register.h"
#include "interface/inventoryui/Register.h"
#include "interface/layout/Register.h"
#include "interface/menu/Register.h"
#include "interface/missionui/Register.h"
#include "interface/overlayui/Register.h"
#include "interface/screens/Register.h"
#include "interface/slots/Register.h"
#include "interface/story/Register.h"
#include "interface/storyskip/Register.h"
#include "interface/storyskip/StorySkipProgressPart.h"
#include "interface/widgets/Register.h"
#include "services/Register.h"
#include "services/account/Register.h"
#include "services/login/Register.h"
#include "services/unlock/Register.h"
#include "state/characteristic/CharacteristicProgressPart.h"
#include "state/characteristic/Register.h"
#include "state/ending/EndingRegister.h"
#include "state/inventory/InventoryProgressPart.h"
#include "state/inventory/Register.h"
#include "state/message/MessageRegister.h"
#include "state/mission/MissionProgressPart.h"
#include "state/mission/Register.h"
#include "state/overlay/OverlayRegister.h"
#include "story/Register.h"
#include "story/narrative/NarrativeProgressPart.h"
#include "story/richtext/Register.h"
#include "world/behaviours/Register.h"
#include "world/camera/Register.h"
#include "world/character/Register.h"
#include "world/hud/Register.h"
#include "world/input/Register.h"
#include "world/interactive/Register.h"
#include "world/look/Register.h"
#include "world/sound/Register.h"
#include "world/timeline/Register.h"
#include "world/trigger/Register.h"
#include "world/view/Register.h"

// A new subsystem needs its header among the includes and its call in this list; without the call,
// content cannot name its types. State and screens register separately, as with
// RegisterMissionTypes and RegisterMissionUITypes, so a feature with both needs two calls.
void RegisterGameTypes() {
  RegisterFrameworkTypes();
  RegisterProcedureTypes();
  RegisterStoryTypes();
  RegisterRichTextTypes();
  RegisterWidgetTypes();
  RegisterStoryScreenTypes();
  RegisterStorySkipTypes();
  RegisterLayoutTypes();
  RegisterScreenTypes();
  RegisterFlowFormTypes();
  RegisterHudTypes();
  RegisterSlotScreenTypes();
  RegisterMenuTypes();
  RegisterAccountTypes();
  RegisterAppScreenTypes();
  RegisterInputTypes();
  RegisterCharacterTypes();
  RegisterLookTypes();
  RegisterCameraTypes();
  RegisterWorldSoundTypes();
  RegisterUtilityTypes();
  RegisterInteractiveTypes();
  RegisterTriggerTypes();
  RegisterTimelineRelayTypes();
  RegisterBehaviourTypes();
  RegisterWorldHudTypes();
  RegisterViewTypes();
  RegisterAssetTypes();
  RegisterDataUtilityTypes();
  RegisterArchiveTypes();
  RegisterArchiveScreenTypes();
  RegisterMessageTypes();
  RegisterOverlayTypes();
  RegisterOverlayUITypes();
  RegisterEndingTypes();
  RegisterEndingScreenTypes();
  RegisterCharacteristicTypes();
  RegisterCharacteristicUITypes();
  RegisterMissionTypes();
  RegisterMissionUITypes();
  RegisterInventoryTypes();
  RegisterInventoryUITypes();
  RegisterServicesTypes();
  RegisterUnlockTypes();
  RegisterLoginTypes();
  RegisterConsoleTypes();
  RegisterEasterEggTypes();
  RegisterKeypadTypes();
  RegisterGalleryTypes();
  RegisterPrisonTypes();
  RegisterPropTypes();
  RegisterSideScrollTypes();

  // What a save slot keeps, one share per subsystem, in the order of restoring; the story comes last,
  // since showing its node reads the restored items, characteristics and missions.
  std::vector<std::unique_ptr<ProgressPart>> parts;
  // The position in this list is the position in restoring. For a slot that holds an item and a
  // story node that tests for it, the inventory part runs second and the narrative part fifth, so
  // the node finds the item. A new part whose data story nodes read has to be pushed before
  // NarrativeProgressPart.
  parts.push_back(std::make_unique<StorySkipProgressPart>());
  parts.push_back(std::make_unique<InventoryProgressPart>());
  parts.push_back(std::make_unique<CharacteristicProgressPart>());
  parts.push_back(std::make_unique<MissionProgressPart>());
  parts.push_back(std::make_unique<NarrativeProgressPart>());
  // The list holds unique_ptrs and cannot be copied, so it is moved out; `parts` must not be used
  // after this.
  ProgressParts::Set(std::move(parts));
  // The finder captures nothing and asks for the manager when it is called, so no pointer is fixed
  // at registration. The return type shows the caller a ProgressManager as a plain SaveSlots,
  // which keeps the flow class out of the framework's sight.
  SaveSlots::SetFinder([]() -> SaveSlots* { return ProgressManager::Instance(); });
}
