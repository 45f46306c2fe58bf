/*
 * Carries the game from one scene to the next and then picks the procedure that runs there.
 * OnEnter reads the target and the keep flags from the owner, schedules the clean-up, and loads
 * the scene directly or after its asset bundle. The load result comes back over the event bus:
 * success routes by scene name, failure of a game scene re-enters this procedure aimed at the main
 * menu. OnLeave drops the subscriptions.
 */
#include "flow/procedure/ChangeSceneProcedure.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

std::string ChangeSceneProcedure::BundlePath(const std::string& sceneName) {
  // Only the scene name is lowered, so "Level2" and "level2" share one pack path.
  return Constant::AssetPath::ScenesAssetBundlePath + Lower(sceneName);
}

void ChangeSceneProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given;
  EventComponent* bus = GameEntry::Event();
  // Subscribed before any load begins, so that a result reported during the load call is still
  // heard.
  if (bus) {
    bus->Subscription<LoadSceneSuccessEventArgs>(
        EventHandler{this, &ChangeSceneProcedure::OnLoadSceneSuccess});
    bus->Subscription<LoadSceneFailureEventArgs>(
        EventHandler{this, &ChangeSceneProcedure::OnLoadSceneFailure});
  }
  // Copied to locals because the callback runs a frame later, when the owner's data may already
  // belong to another change. The callback captures no pointer to this procedure either.
  const bool keepForms = owner->GetData<bool>(KeepUIFormKey);
  const bool keepMusic = owner->GetData<bool>(KeepBackgroundMusicKey);
  if (ProcedureComponent* machine = GameEntry::Procedure())
    machine->WaitFrameToInvoke(
        [keepForms, keepMusic] {
          if (!keepForms)
            if (UIComponent* ui = GameEntry::UI()) {
              ui->CloseAllUIForm();
              ui->ReleaseAll();
            }
          if (!keepMusic)
            if (AudioComponent* audio = GameEntry::Audio()) {
              audio->StopAllMusic();
              audio->ReleaseAll();
            }
        },
        1);
  loadSceneName = owner->GetData<std::string>(NextSceneDataKey);

  ResourceComponent* resource = GameEntry::Resource();
  // In editor mode, or without a resource component, no pack is requested and the scene loads
  // directly. The entry scene skips the pack step too, whatever the case of its name.
  const bool packed = resource && !resource->EditorMode();
  // A blank name has no pack to ask for; the scene component refuses it.
  if (packed && !engine::IsBlank(loadSceneName) && Lower(loadSceneName) != Lower(gameEntryKeyWord)) {
    const std::string path = BundlePath(loadSceneName);
    if (!resource->BundleHasLoaded(path)) {
      if (bus)
        bus->Subscription<AssetBundleLoadSuccessEventArgs>(
            EventHandler{this, &ChangeSceneProcedure::OnAssetBundleLoadSuccess});
      resource->LoadAssetBundle(path);
      // Loading goes on in OnAssetBundleLoadSuccess once the scene's own pack is reported.
      return;
    }
  }
  LoadScene();
}

void ChangeSceneProcedure::LoadScene() {
  if (SceneComponent* scenes = GameEntry::Scene()) scenes->LoadScene(loadSceneName, nullptr, true);
}

void ChangeSceneProcedure::OnAssetBundleLoadSuccess(EventArgs& e) {
  // The packs it depends on are reported first; only the scene's own pack starts the load.
  if (static_cast<AssetBundleLoadSuccessEventArgs&>(e).path == BundlePath(loadSceneName)) LoadScene();
}

void ChangeSceneProcedure::OnLoadSceneSuccess(EventArgs& e) {
  const std::string& name = static_cast<LoadSceneSuccessEventArgs&>(e).LoadSceneName;
  // These comparisons are case-sensitive, unlike the pack check in OnEnter; a name matching
  // neither goes to game logic.
  if (name == mainMenuKeyWord)
    ChangeProcedure<MainMenuProcedure>(owner);
  else if (name == gameEntryKeyWord)
    ChangeProcedure<LoginProcedure>(owner);
  else
    ChangeProcedure<GameLogicProcedure>(owner);
}

void ChangeSceneProcedure::OnLoadSceneFailure(EventArgs& e) {
  const std::string& name = static_cast<LoadSceneFailureEventArgs&>(e).LoadSceneName;
  // The menu and the entry scene have nowhere further back to go; the loader has logged why.
  if (name == mainMenuKeyWord || name == gameEntryKeyWord) return;
  engine::LogError("scene: '" + name + "' cannot be played; back to the main menu");
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  // The same owner carries the retry's target, the order to close forms and the error flag, so all
  // three must be set before the change. KeepBackgroundMusicKey is not touched and keeps its
  // earlier value.
  owner->SetData(NextSceneDataKey, mainMenuKeyWord);
  owner->SetData(KeepUIFormKey, false);
  owner->SetData(MainMenuProcedure::StoryErrorDataKey, true);
  ChangeProcedure<ChangeSceneProcedure>(owner);
}

void ChangeSceneProcedure::OnLeave(const ProcedureOwnerPtr&) {
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<LoadSceneSuccessEventArgs>(
        EventHandler{this, &ChangeSceneProcedure::OnLoadSceneSuccess});
    bus->UnSubscription<LoadSceneFailureEventArgs>(
        EventHandler{this, &ChangeSceneProcedure::OnLoadSceneFailure});
    // Removed on every leave, though OnEnter adds it only when a pack had to be loaded.
    bus->UnSubscription<AssetBundleLoadSuccessEventArgs>(
        EventHandler{this, &ChangeSceneProcedure::OnAssetBundleLoadSuccess});
  }
}
