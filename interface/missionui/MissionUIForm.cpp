/*
 * Turns the mission manager's events into lines on a panel and messages to the player. Awake
 * subscribes; after that, added and initialised missions go through CreateLine, completed and
 * removed ones through RemoveLine, and both work on the list _displayUis. A mission is recognised
 * by its config pointer, not by its title.
 */
#include "interface/missionui/MissionUIForm.h"

#include "engine/data/scene_file.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionMessages.h"

void MissionUIForm::Awake() {
  MissionManager* manager = MissionManager::Instance();
  _manager = manager;
  manager->OnMissionAdded.Add({this, &MissionUIForm::OnMissionAdded});
  manager->OnCurrentMissionInit.Add({this, &MissionUIForm::OnCurrentMissionInit});
  manager->OnMissionCompleted.Add({this, &MissionUIForm::OnMissionCompleted});
  manager->OnMissionRemoved.Add({this, &MissionUIForm::OnMissionRemoved});
}

void MissionUIForm::UpdateAllMission(const std::vector<MissionConfig*>& missionConfigs) {
  for (MissionConfig* config : missionConfigs) CreateLine(config);
}

// The config must not be null: CreateLine would skip it, but building the message dereferences it.
// The message goes out even when no line could be made.
void MissionUIForm::OnMissionAdded(MissionConfig* config) {
  CreateLine(config);
  MessageSystem::PushMessage(MissionAddedMessage(*config));
}

// Shows the mission without a message, unlike OnMissionAdded.
void MissionUIForm::OnCurrentMissionInit(MissionConfig* config) { CreateLine(config); }

void MissionUIForm::OnMissionCompleted(MissionConfig* config) {
  MessageSystem::PushMessage(MissionCompletedMessage(*config));
  RemoveLine(config);
}

void MissionUIForm::OnMissionRemoved(MissionConfig* config) {
  RemoveLine(config);
  MessageSystem::PushMessage(MissionInvalidMessage(*config));
}

void MissionUIForm::CreateLine(MissionConfig* config) {
  engine::Template* prefab = missionDisplayUIPrefab.get();
  engine::Object* parent = rootTrans.get();
  if (!config || !prefab || !parent) return;
  for (const auto& line : _displayUis)
    if (line && line->Config() == config) return;
  engine::Object* made = engine::Instantiate(*prefab, &parent->transform());
  if (!made) return;
  MissionDisplayUI* line = made->GetComponent<MissionDisplayUI>();
  // A template without the component still gives a usable line object, because the component is
  // added here.
  if (!line) line = made->AddComponent<MissionDisplayUI>();
  line->Init(config);
  _displayUis.emplace_back(line);
}

void MissionUIForm::RemoveLine(MissionConfig* config) {
  for (size_t i = 0; i < _displayUis.size(); ++i) {
    MissionDisplayUI* line = _displayUis[i].get();
    // Entries whose line no longer exists are passed over and stay in the list.
    if (!line || line->Config() != config) continue;
    // The pointer was read out beforehand, since erasing shifts the later entries into this slot.
    _displayUis.erase(_displayUis.begin() + long(i));
    world().Destroy(&line->object());
    return;
  }
}

void MissionUIForm::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("rootTrans", rootTrans);
  a("missionDisplayUIPrefab", missionDisplayUIPrefab);
}
