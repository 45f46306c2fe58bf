/*
 * Runs scene loads as routines that hold back activation until the load is nearly complete, then
 * report the outcome on the event bus. LoadScene starts SceneRoutine, which keeps its own handle
 * to the load and also publishes it in async, where ActiveCurrentLoadedScene can release it.
 * HasScene asks the loaded content first and the pack manifest second, without starting a load.
 */
#include "framework/scene/SceneComponent.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/data/asset.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

SceneComponent* GameEntry::Scene() { return Find<SceneComponent>(); }

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class T>
void FireOnBus(T&& args) {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(std::forward<T>(args));
}

}  // namespace

void SceneComponent::Awake() {
  // A reloaded entry scene brings a second loader: the kept one stays.
  for (SceneComponent* other : world().FindAll<SceneComponent>(true))
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      return;
    }
  world().KeepAcrossLoads(object());
}

void SceneComponent::LoadScene(const std::string& sceneName, std::function<void()> callback,
                               bool autoActive) {
  StartRoutine(SceneRoutine(sceneName, std::move(callback), autoActive));
}

// Name and callback are taken by value because the routine goes on after LoadScene returns, when
// the caller's string may be gone.
engine::Routine SceneComponent::SceneRoutine(std::string nextSceneName, std::function<void()> callback,
                                             bool autoActive) {
  if (engine::IsBlank(nextSceneName)) {
    engine::LogWarning("scene: no scene name given; nothing loaded");
    co_return;
  }
  std::shared_ptr<engine::SceneLoad> load = engine::LoadSceneAsync(world(), nextSceneName);
  if (!load) {
    FireOnBus(LoadSceneFailureEventArgs(nextSceneName));
    co_return;
  }
  // Set only once a load exists, so a refused name leaves the earlier load in async.
  async = load;
  load->allowSceneActivation = false;
  while (true) {
    // Tested before the progress, since a finished load would otherwise keep waiting and the
    // routine would not end.
    if (load->isDone()) {
      // A load that ended without its scene is a failure, not a success.
      if (load->failed()) {
        FireOnBus(LoadSceneFailureEventArgs(nextSceneName));
        co_return;
      }
      if (callback) callback();
      FireOnBus(LoadSceneSuccessEventArgs(nextSceneName));
      co_return;
    }
    // A progress of 0.45 is shown as 0.45, but from 0.9 on it is shown as 1, even while activation
    // is still held back.
    if (load->progress() < 0.9f) {
      progressValue = load->progress();
      co_await engine::NextFrame();
    } else {
      progressValue = 1;
      // Without autoActive the load waits here for ActiveCurrentLoadedScene. There is no
      // collector to run: loaded content is owned and freed with its scene.
      if (autoActive) load->allowSceneActivation = true;
      co_await engine::NextFrame();
      co_await engine::NextFrame();
    }
  }
}

std::string SceneComponent::GetCurrentSceneName() const {
  engine::Scene* active = world().activeScene();
  return active ? active->name() : std::string();
}

bool SceneComponent::HasScene(const std::string& sceneName) const {
  if (!engine::IsSceneName(sceneName)) return false;
  engine::ContentSource* source = engine::Assets::Get().source();
  if (source && engine::FindSceneFile(*source, sceneName)) return true;
  ResourceComponent* resource = GameEntry::Resource();
  if (!resource || resource->EditorMode()) return false;
  engine::AssetBundleManifest* manifest = resource->mainManifest.get();
  if (!manifest) return false;
  // For "Room1" the pack is looked up as ScenesAssetBundlePath plus "room1", and its file list
  // must hold "scenes/room1.json" in any letter case.
  const auto* pack = manifest->Find(Constant::AssetPath::ScenesAssetBundlePath + Lower(sceneName));
  if (!pack) return false;
  std::string wanted = Lower("scenes/" + sceneName + ".json");
  return std::any_of(pack->files.begin(), pack->files.end(),
                     [&](const std::string& f) { return Lower(f) == wanted; });
}

void SceneComponent::ActiveCurrentLoadedScene() {
  // async is not cleared when a load ends, so a late call only sets the flag on a finished load.
  if (async) async->allowSceneActivation = true;
}
