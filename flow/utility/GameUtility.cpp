/*
 * Forwards calls wired up in content to the component or manager that does the work, looking it up
 * afresh at each call. A target that is not there mostly makes the call do nothing, or gives a
 * default answer, and some calls log a warning as well. Scene changes go through
 * ChangeSceneProcedure, and the saved keys go to the same store that holds the slots and the game
 * scene. The calls that act on a running game pass through InGame, which drops them outside play.
 */
#include "flow/utility/GameUtility.h"

#include <algorithm>
#include <memory>

#include "engine/audio/source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/virtual_camera.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/screen/ScreenSetter.h"
#include "framework/setting/Vibration.h"
#include "framework/ui/UIComponent.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/ending/EndingManager.h"
#include "state/overlay/Overlay.h"
#include "story/dialogue/Dialogue.h"
#include "story/dialogue/MetaDialogueManager.h"
#include "world/camera/CamvoroManager.h"
#include "world/input/InputManager.h"

namespace {

// The in-game procedure when it is the current one. Whatever the call throws is dropped unlogged: a
// wired event outside play must stay quiet.
template <class Fn>
void InGame(Fn&& call) {
  // The try block also covers finding the machine and casting the procedure, not just the call
  // itself. As nothing is logged, a wired event that seems to have no effect may have thrown here.
  try {
    ProcedureComponent* machine = GameEntry::Procedure();
    if (!machine) return;
    auto* game = engine::Cast<GameLogicProcedure>(machine->CurrentProcedure());
    if (!game) return;
    call(*game);
  } catch (...) {
  }
}

}  // namespace

void GameUtility::PlaySound(engine::AudioClipAsset* clip) {
  if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(clip, 1.0f);
}

void GameUtility::PlayMusic(engine::AudioClipAsset* clip) { PlayMusic(clip, 1.0f, true); }

void GameUtility::PlayMusic(engine::AudioClipAsset* clip, float volume, bool loop) {
  if (AudioComponent* audio = GameEntry::Audio()) audio->PlayMusic(clip, volume, loop);
}

void GameUtility::StopMusic(engine::AudioClipAsset* clip) {
  if (AudioComponent* audio = GameEntry::Audio()) audio->StopMusic(clip);
}

void GameUtility::PauseAllMusic() {
  if (AudioComponent* audio = GameEntry::Audio()) audio->PauseAllMusic();
}

void GameUtility::ResumeAllMusic() {
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

void GameUtility::CrashGame() {
  InGame([](GameLogicProcedure& game) { game.CrashGame(); });
}

void GameUtility::ResetDefaultGameScene() {
  InGame([](GameLogicProcedure& game) { game.ResetDefaultGameScene(); });
}

void GameUtility::ReloadGameScene() {
  InGame([](GameLogicProcedure& game) { game.ReloadGameScene(); });
}

// Only stores the name; the running scene stays until ChangeScene is called.
void GameUtility::SetGameScene(const std::string& sceneName) {
  SceneComponent* scenes = GameEntry::Scene();
  SaveComponent* save = GameEntry::Save();
  if (!scenes || !save) {
    engine::LogWarning("GameUtility: no scene or save component; the game scene '" + sceneName +
                       "' is not saved");
    return;
  }
  // A name the build has no scene for would leave the main menu's start doing nothing on every launch.
  if (!scenes->HasScene(sceneName)) {
    engine::LogWarning("GameUtility: the build has no scene '" + sceneName + "'; the game scene stays");
    return;
  }
  // Reached only with a name that HasScene accepted, so a mistyped name leaves the value stored
  // earlier in place.
  save->Save(Constant::SaveDataConstant::GameSceneKey, sceneName);
}

// Unlike SetGameScene, it does not look the name up first and saves nothing.
void GameUtility::ChangeScene(const std::string& sceneName) {
  ProcedureComponent* machine = GameEntry::Procedure();
  if (!machine) {
    engine::LogWarning("GameUtility: no procedure machine to change the scene to '" + sceneName + "' with");
    return;
  }
  // A new owner is made for each change, so no data from an earlier procedure travels along with
  // the scene name.
  auto owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, sceneName);
  machine->ChangeProcedure<ChangeSceneProcedure>(owner);
}

// The two steps do not depend on each other: ChangeScene is called even when SetGameScene refused
// to store the name.
void GameUtility::ChangeAndSaveGameScene(const std::string& sceneName) {
  SetGameScene(sceneName);
  ChangeScene(sceneName);
}

void GameUtility::PlayMetaDialogue(Dialogue* dialogue) {
  if (MetaDialogueManager* manager = MetaDialogueManager::Instance()) manager->PlayDialogue(dialogue);
}

// The value is passed on as it is: true disables the input and false enables it again.
void GameUtility::SetInputManagerDisable(bool disable) {
  if (InputManager* hub = InputManager::Instance()) hub->Disable(disable);
}

void GameUtility::SetCursorLockMode(int index) {
  // The number comes from content and is cast straight to the enum, so it is checked first. 0, 1
  // and 2 pass; -1 or 3 is logged and the present mode stays.
  if (index < 0 || index > 2) {
    engine::LogWarning("GameUtility: no cursor lock mode " + std::to_string(index));
    return;
  }
  ScreenSetter::SetCursorLockMode(static_cast<engine::CursorLockMode>(index));
}

// A wired event may have its camera left empty; that is ignored without a warning.
void GameUtility::WatchCamera(engine::VirtualCamera* camera, float time) {
  if (!camera) return;
  if (CamvoroManager* watch = CamvoroManager::Instance()) watch->watchCamera(camera, time);
}

// Returns as soon as Logout has been called, so an event wired after this one must not count on
// the user being signed out already.
void GameUtility::LogoutUser() {
  QVD_LoginModule* login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  if (!login) {
    engine::LogWarning("GameUtility: no login module to sign out of");
    return;
  }
  login->Logout();
}

// The number is widened to 64 bits and passed on without any range check here.
void GameUtility::Vibrate(int millionSecond) { Vibration::Vibrate(int64_t(millionSecond)); }

void GameUtility::OpenURL(const std::string& url) { engine::Platform::Get().OpenUrl(url); }

void GameUtility::Overlay(OverlayConfig* overlayConfig) {
  // An empty link in content does nothing. Otherwise only the overlay inside the asset is handed
  // on, not the asset.
  if (!overlayConfig) return;
  OverlayHelper::OverLay(overlayConfig->overlay);
}

// Compares names instead of pointers, because a record read back from the store is a different
// object from the one in the asset. An empty link answers false, just like an ending not reached
// yet, so a condition cannot tell the two apart.
bool GameUtility::HasEnding(EndingConfig* endingConfig) {
  if (!endingConfig || !endingConfig->ending) return false;
  const std::string name = endingConfig->ending->EndingName();
  const auto& reached = EndingManager::Instance()->CompleteEndings();
  // Null entries in the list are skipped before their name is read.
  return std::any_of(reached.begin(), reached.end(),
                     [&](const auto& e) { return e && e->EndingName() == name; });
}

// Works as HasEnding does, over the reached achievements. Since names are filtered first, two that
// differ only in a character above U+FFFF count as the same one.
bool GameUtility::HasArchive(ArchiveConfig* archiveConfig) {
  if (!archiveConfig || !archiveConfig->archive) return false;
  const std::string name = archiveConfig->archive->ArchiveName();
  const auto& reached = ArchiveManager::Instance()->CompleteArchives();
  return std::any_of(reached.begin(), reached.end(),
                     [&](const auto& a) { return a && a->ArchiveName() == name; });
}

void GameUtility::OpenUIForm(const std::string& uiFormName) {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(uiFormName);
}

void GameUtility::CloseUIForm(const std::string& uiFormName) {
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(uiFormName);
}

void GameUtility::CloseAllUIForms() {
  if (UIComponent* ui = GameEntry::UI()) ui->CloseAllUIForm();
}

// Answers 0 both for a key never saved and for a saved 0; content that must tell them apart needs
// a second key.
int GameUtility::GetIntData(const std::string& key) {
  SaveComponent* save = GameEntry::Save();
  return save ? save->Load<int>(key) : 0;
}

float GameUtility::GetFloatData(const std::string& key) {
  SaveComponent* save = GameEntry::Save();
  return save ? save->Load<float>(key) : 0.0f;
}

// The key is looked up first, so a text saved as empty comes back as an empty string while a key
// never saved gives nothing. The number and bool readers do not make this difference.
std::optional<std::string> GameUtility::GetStringData(const std::string& key) {
  SaveComponent* save = GameEntry::Save();
  if (!save || !save->HasKey(key)) return std::nullopt;
  return save->Load<std::string>(key);
}

// As a condition link, a key never saved reads the same as one saved as false, so flags are best
// named for what has happened.
bool GameUtility::GetBoolData(const std::string& key) {
  SaveComponent* save = GameEntry::Save();
  return save ? save->Load<bool>(key) : false;
}

// The store is shared with the game's own data, so content must keep away from keys such as
// "Progress" or "GameScene": saving under one of them would replace that value. The result of the
// save is not passed back to the event.
void GameUtility::SaveIntData(const std::string& key, int value) {
  if (SaveComponent* save = GameEntry::Save()) save->Save(key, value);
}

void GameUtility::SaveFloatData(const std::string& key, float value) {
  if (SaveComponent* save = GameEntry::Save()) save->Save(key, value);
}

void GameUtility::SaveStringData(const std::string& key, const std::string& value) {
  if (SaveComponent* save = GameEntry::Save()) save->Save(key, value);
}

void GameUtility::SaveBoolData(const std::string& key, bool value) {
  if (SaveComponent* save = GameEntry::Save()) save->Save(key, value);
}

// Joins the two cases GetStringData keeps apart: nothing saved and an empty text both become "".
std::string GameUtility::StringDataText(const std::string& key) { return GetStringData(key).value_or(""); }
