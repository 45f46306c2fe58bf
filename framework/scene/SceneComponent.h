// Scene loading by name: asynchronous, activation held until 90 %, results reported on the bus.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/async_load.h"
#include "framework/base/ComponentBase.h"

class SceneComponent final : public ComponentBase {
  ENGINE_TYPE(SceneComponent, ComponentBase)
 public:
  // The load started last.
  std::shared_ptr<engine::SceneLoad> async;
  // Progress of the load started last: 1 once it reached 90 %.
  float progressValue = 0;

  // Loads `sceneName` in place of the loaded scenes (kept objects stay) and reports
  // LoadSceneSuccessEventArgs once the new scene is active, after `callback`. A blank name does
  // nothing; a name the build does not have, or a load that fails, reports LoadSceneFailureEventArgs.
  // Loads under way go on to their own end.
  void LoadScene(const std::string& sceneName, std::function<void()> callback = nullptr,
                 bool autoActive = true);
  std::string GetCurrentSceneName() const;
  // Whether the build has the scene: the pack manifest lists its pack (or it is in the loaded content,
  // as the entry scene is); with loose content, whether the content has its scene file.
  bool HasScene(const std::string& sceneName) const;
  // Lets the load started last activate its scene.
  void ActiveCurrentLoadedScene();

  // Keeps its tree across loads; a second component, from a reloaded entry scene, removes its object.
  void Awake() override;

 private:
  engine::Routine SceneRoutine(std::string nextSceneName, std::function<void()> callback, bool autoActive);
};
