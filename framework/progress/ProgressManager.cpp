/*
 * Holds the save slots in memory and writes them to the save store together with the usable count.
 * Opening a slot takes two stages: OpenProgress copies it to currentProgress, raises
 * ProgressOpened and starts the scene change, and OpenCurrentProgress later puts its contents into
 * the running game. The second stage has to wait for the new scene, because it looks up assets and
 * managers there. The restore steps read currentProgress, not the list, and pass over records
 * whose asset or unit is not found.
 */
#include "framework/progress/ProgressManager.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/asset/AssetManager.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ChangeSceneProcedure.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "interface/storyskip/StorySkipUIForm.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/inventory/InventoryManager.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionManager.h"
#include "story/narrative/NarrativeManager.h"

namespace {

using Keys = Constant::SaveDataConstant;

// The first listed asset of kind T that `match` accepts, from the scene's registry.
template <class T, class Match>
T* FindRegistered(const Match& match) {
  // A missing registry, a missing list and a search without a match all return null, so callers
  // need one test. Entries that are unset or of another kind are passed over before `match` sees
  // them.
  AssetManager* registry = AssetManager::Instance();
  AssetCollection* list = registry ? registry->GetCollections<T>() : nullptr;
  if (!list) return nullptr;
  for (const auto& ref : list->Assets())
    if (T* asset = engine::Cast<T>(ref.get()); asset && match(*asset)) return asset;
  return nullptr;
}

// A restored game keeps the scene's story skip panel hidden.
void MarkStorySkipped() {
  if (StorySkipUIForm* form = engine::world().FindFirst<StorySkipUIForm>(true)) form->MarkSkiped();
}

}  // namespace

void ProgressManager::InitProgressData() {
  if (SaveComponent* save = GameEntry::Save()) {
    if (save->HasKey(Keys::ProgressKey)) {
      SaveProgress = save->Load<std::vector<Progress>>(Keys::ProgressKey);
      // Slots stored without a count get the current default written beside them, so the read
      // below finds one. A count stored without slots is still loaded.
      if (!save->HasKey(Keys::MaxProgressCountKey)) save->Save(Keys::MaxProgressCountKey, MaxProgressCount);
    }
    if (save->HasKey(Keys::MaxProgressCountKey)) MaxProgressCount = save->Load<int>(Keys::MaxProgressCountKey);
  } else {
    engine::LogWarning("save slots: no save store; the slots start empty");
  }
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(ProgressManagerInitSuccessEventArgs());
}

void ProgressManager::KeepProgress(const Progress& progress, int index) {
  // A negative index would reach outside the list; it is refused like one past the usable count.
  if (index < 0 || index >= MaxProgressCount) return;
  // With a usable count of 3 and two slots listed, index 1 replaces the second slot and index 2
  // appends a third. On an empty list index 2 also appends, and the slot lands at position 0.
  if (size_t(index) < SaveProgress.size()) {
    SaveProgress[size_t(index)] = progress;
  } else {
    bool listed = false;
    // Equality covers every field, the save time included, so only an exact repeat is held back.
    for (const Progress& p : SaveProgress) listed = listed || p == progress;
    if (!listed) SaveProgress.push_back(progress);
  }
  SaveProgressData();
}

void ProgressManager::AddMaxProgressCount() {
  // The count in memory rises even without a store, so the extra slot is usable for the rest of
  // the run.
  ++MaxProgressCount;
  if (SaveComponent* save = GameEntry::Save())
    save->Save(Keys::MaxProgressCountKey, MaxProgressCount);
  else
    engine::LogWarning("save slots: no save store; the usable count is not saved");
}

bool ProgressManager::HasProgressData() const {
  SaveComponent* save = GameEntry::Save();
  // Asks the store, not the list in memory; an empty list that was saved counts as data too.
  return save && save->HasKey(Keys::ProgressKey);
}

void ProgressManager::SaveProgressData() {
  SaveComponent* save = GameEntry::Save();
  if (!save) {
    engine::LogWarning("save slots: no save store; the slots are not saved");
    return;
  }
  save->Save(Keys::ProgressKey, SaveProgress);
  save->Save(Keys::MaxProgressCountKey, MaxProgressCount);
}

void ProgressManager::OpenProgress(const std::string& progressName) {
  for (const Progress& p : SaveProgress)
    if (p.progressName == progressName) return OpenProgress(p);
  OpenProgress(Progress{});
}

void ProgressManager::OpenProgress(const Progress& slot) {
  // The flag and the record are set before the event fires, so its listeners already see the
  // chosen slot.
  ProgressOpened = true;
  currentProgress = slot;  // a copy: the list may change while the scene loads
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(ProgressOpenEventArgs());

  // Only the scene: the forms and the music are released on the way.
  auto owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, currentProgress.sceneName);
  if (ProcedureComponent* machine = GameEntry::Procedure())
    machine->ChangeProcedure<ChangeSceneProcedure>(owner);
  else
    engine::LogWarning("save slots: no procedure component; the slot's scene is not loaded");
}

void ProgressManager::RestoreItems() const {
  InventoryManager* inventory = InventoryManager::Instance();
  // Clearing comes first, or the slot's items would be added to those already held. A slot without
  // items therefore leaves the inventory empty, whereas an empty characteristic or mission list
  // leaves its manager untouched.
  inventory->ClearAllItem();
  for (const ItemStackData& record : currentProgress.itemStackDataList)
    if (InventoryItem* item =
            FindRegistered<InventoryItem>([&](const InventoryItem& i) { return i.itemName == record.itemName; }))
      inventory->InitItem(item, record.amount);
}

void ProgressManager::RestoreCharacteristics() const {
  CharacteristicManager* manager = engine::world().FindFirst<CharacteristicManager>();
  if (!manager || currentProgress.characteristicDataList.empty()) return;
  // Must run before the records are applied, since a later reset would wipe them. Units the slot
  // does not mention stay as the reset leaves them.
  manager->ResetAllData();
  CharacteristicCollection* collection = manager->currentCollection.get();
  if (!collection) return;
  for (const CharacteristicData& record : currentProgress.characteristicDataList) {
    CharacteristicUnit* unit = collection->FindUnitByName(record.name);
    if (!unit) continue;
    unit->stringvalue = record.stringvalue;
    unit->intvalue = record.intvalue;
    unit->floatvalue = record.floatvalue;
    unit->boolvalue = record.boolvalue;
    // Announced once all four values are in place, so a listener never sees a half-restored unit.
    manager->onValueUpdate.Invoke(unit);
  }
}

void ProgressManager::RestoreMissions() const {
  MissionManager* manager = engine::world().FindFirst<MissionManager>();
  if (!manager || currentProgress.missionConfigDataList.empty()) return;
  for (const MissionConfigData& record : currentProgress.missionConfigDataList) {
    MissionConfig* mission =
        FindRegistered<MissionConfig>([&](const MissionConfig& m) { return m.name == record.missionName; });
    // A mission whose asset is no longer registered is skipped, and the remaining records are
    // still restored.
    if (!mission) continue;
    if (record.completed)
      manager->InitCompleteMission(mission);
    else
      manager->InitCurrentMission(mission);
  }
}

void ProgressManager::RestoreStory() const {
  NarrativeManager* player = NarrativeManager::Instance();
  // The variables go in before the graph is handed over, so they are in place when the player
  // receives its node.
  if (!currentProgress.narrativeDatasJson.empty()) {
    if (NarrativeDataBase* store = player->DataBase())
      store->InitData(currentProgress.narrativeDatasJson);
    else
      engine::LogWarning("save slots: the story player has no variable store; the slot's variables are dropped");
  }
  const int graphId = currentProgress.graphId;
  NarrativeGraph* graph = FindRegistered<NarrativeGraph>([&](const NarrativeGraph& g) { return g.GraphId() == graphId; });
  // Leaving before the clear below keeps the player's present graph when the slot's graph id
  // matches nothing.
  if (!graph) return;
  // If the found node is not a DisplayNode the cast gives null, and the graph is set with that
  // null node.
  DisplayNode* node = engine::Cast<DisplayNode>(graph->FindNodeById(currentProgress.nodeId));
  player->ClearNarrativeGraph();
  player->SetNarrativeGraph(graph, node);
}

void ProgressManager::OpenCurrentProgress() {
  MarkStorySkipped();
  RestoreItems();
  RestoreCharacteristics();
  RestoreMissions();
  RestoreStory();

  const std::string message = "进度<color=red><b>" + currentProgress.progressName + "</b></color>\n加载成功";
  // Either component can carry the one-frame wait; with neither present the message is pushed at
  // once. The lambda copies the text because it runs after this method has returned.
  ComponentBase* waiter = GameEntry::Procedure();
  if (!waiter) waiter = GameEntry::Event();
  if (waiter)
    waiter->WaitFrameToInvoke([message] { MessageSystem::PushMessage(message); }, 1);
  else
    MessageSystem::PushMessage(message);
  // Lowered as soon as the restore steps are done, without waiting for the delayed message.
  ProgressOpened = false;
}
