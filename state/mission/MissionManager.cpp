/*
 * Moves missions between the current and completed lists and raises a notice after each change, so
 * listeners see the new state. Hook subscribes the manager to a mission's completion callback;
 * when that fires, MissionCompletedHandler moves the mission over. The hooked_ list is kept apart
 * from the two mission lists, so OnDestroy can also detach from missions that have left the
 * current one.
 */
#include "state/mission/MissionManager.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace {
// The cached manager is fetched through the current world, so a lookup goes by world and not by
// process.
struct Slot {
  engine::Ref<MissionManager> instance;
};
constexpr int kPassEveryFrames = 10;
}  // namespace

MissionManager* MissionManager::Instance() {
  engine::World& w = engine::World::current();
  Slot& slot = w.Static<Slot>();
  // A reference to a destroyed manager yields null, which falls through to a new search instead of
  // returning a stale pointer.
  if (MissionManager* live = slot.instance.get()) return live;
  MissionManager* found = w.FindFirst<MissionManager>();
  if (!found) found = w.CreateObject("MissionManager")->AddComponent<MissionManager>();
  slot.instance = found;
  return found;
}

void MissionManager::Erase(std::vector<engine::Ref<MissionConfig>>& list, const MissionConfig* config) {
  // Takes out each entry that matches, duplicates included; a mission not in the list leaves it
  // unchanged.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& ref) { return ref.get() == config; }),
             list.end());
}

// One hook per mission and manager: a mission restored or re-added after a bare removal must not complete
// twice.
void MissionManager::Hook(MissionConfig* config) {
  engine::Delegate<void(MissionConfig*)> handler{this, &MissionManager::MissionCompletedHandler};
  // Removing before adding leaves one subscription however often Hook runs for the same mission.
  config->onCompleteCallBack.Remove(handler);
  config->onCompleteCallBack.Add(handler);
  for (const auto& ref : hooked_)
    if (ref.get() == config) return;
  hooked_.emplace_back(config);
}

void MissionManager::Unhook(MissionConfig* config) {
  config->onCompleteCallBack.Remove({this, &MissionManager::MissionCompletedHandler});
  Erase(hooked_, config);
}

void MissionManager::AddMission(MissionConfig* config) {
  if (!config || !config->alive() || line_.IsCompleted(config) || line_.IsCurrent(config)) return;
  // Hooked before the notice, so a listener that completes the mission at once still reaches
  // MissionCompletedHandler.
  Hook(config);
  line_.currentMissions().emplace_back(config);
  OnMissionAdded.Invoke(config);
}

void MissionManager::RemoveMission(MissionConfig* config) {
  if (!config || !line_.IsCurrent(config)) return;
  Unhook(config);
  Erase(line_.currentMissions(), config);
  OnMissionRemoved.Invoke(config);
}

void MissionManager::MissionCompletedHandler(MissionConfig* config) {
  if (!config) return;
  Erase(line_.currentMissions(), config);
  if (!line_.IsCompleted(config)) line_.completeMissions().emplace_back(config);
  OnMissionCompleted.Invoke(config);
}

void MissionManager::RemoveCurrentMission(MissionConfig* config) {
  if (!config) return;
  Erase(line_.currentMissions(), config);
  OnMissionRemoved.Invoke(config);
}

void MissionManager::InitCurrentMission(MissionConfig* config) {
  if (!config || !config->alive() || line_.IsCurrent(config)) return;
  Hook(config);
  line_.currentMissions().emplace_back(config);
  // The flag lives on the shared asset: a slot saved before the mission completed in this run must bring it
  // back completable.
  config->SetCompleted(false);
  OnCurrentMissionInit.Invoke(config);
}

void MissionManager::InitCompleteMission(MissionConfig* config) {
  if (!config || !config->alive() || line_.IsCompleted(config)) return;
  line_.completeMissions().emplace_back(config);
  config->SetCompleted(true);
  OnCompleteMissionInit.Invoke(config);
}

void MissionManager::CheckAllCurrentMission() {
  // Designer events may shorten the list while we walk it: positions past its end are skipped.
  auto& current = line_.currentMissions();
  // Walking backward keeps the index valid when the visited mission takes itself out: with three
  // entries, removing index 2 leaves 1 and 0 where they were.
  for (size_t i = current.size(); i-- > 0;) {
    if (i >= current.size()) continue;
    engine::Ref<MissionConfig> ref = current[i];
    if (MissionConfig* m = ref.get(); m && !m->Completed() && m->CanComplete()) m->Complete();
    // The reference is read again because the completion above can run handlers that destroy the
    // mission.
    if (MissionConfig* m = ref.get(); m && m->CanInvalid()) m->RemoveThisMission();
  }
  MissionLibrary* lib = library.get();
  if (!lib) return;
  // Held as references, not raw pointers, since adding one mission can run handlers that destroy a
  // later candidate; that one then reads as null and is skipped.
  std::vector<engine::Ref<MissionConfig>> candidates;
  for (MissionConfig* m : lib->FindResultCanAddedConfigs())
    if (!line_.IsCompleted(m) && !line_.IsCurrent(m)) candidates.emplace_back(m);
  for (const auto& ref : candidates)
    if (MissionConfig* m = ref.get()) m->AddThisMission();
}

void MissionManager::LateUpdate() {
  if (world().time.frameCount % kPassEveryFrames == 0) CheckAllCurrentMission();
}

void MissionManager::OnDestroy() {
  // Detaches directly instead of calling Unhook, which would erase from hooked_ while this loop
  // walks it.
  for (const auto& ref : hooked_)
    if (MissionConfig* m = ref.get())
      m->onCompleteCallBack.Remove({this, &MissionManager::MissionCompletedHandler});
  hooked_.clear();
}

void MissionManager::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("library", library);
}
