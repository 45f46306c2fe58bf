// Asynchronous operations observed once per frame, and asynchronous scene loading by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/archive.h"
#include "engine/data/content.h"

namespace engine {

class World;
class Scene;

// Work that completes over frames. Operations advance in the frame-update phase (after Update and
// its routines, before LateUpdate), in the order they were started, whatever the time scale.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }

 protected:
  friend class AsyncOperations;
  // Called once per frame until it answers true (finished).
  virtual bool Advance(World& world) = 0;
  void Finish() {
    done_ = true;
    progress_ = 1;
  }
  float progress_ = 0;

 private:
  bool done_ = false;
};

// Starts observing `op` in `world`; its first advance is in the next frame-update phase.
void StartOperation(World& world, std::shared_ptr<AsyncOperation> op);
// Operations not yet finished in `world`.
size_t PendingOperations(World& world);

// A scene load: reads and parses the scene file over frames (progress up to 0.9), then waits at 0.9
// until activation is allowed. Activation unloads every loaded scene (objects kept across loads stay)
// and creates the new scene's objects, which run their creation steps there; then the load is done.
class SceneLoad final : public AsyncOperation {
 public:
  SceneLoad(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}

  // While false, the load holds at 0.9; it may be set at any time before the load is done.
  bool allowSceneActivation = true;

  // The name the load was asked for, and the scene file found for it.
  const std::string& sceneName() const { return name_; }
  const std::string& file() const { return file_; }
  // Done without a scene: the file vanished or held bad content (logged).
  bool failed() const { return failed_; }
  // The new scene once activated (nothing once it is unloaded again).
  Scene* scene() const;

 private:
  bool Advance(World& world) override;
  void Fail(std::string message);

  enum class Stage { Read, Parse, Held };
  std::string name_, file_;
  Stage stage_ = Stage::Read;
  std::string text_;
  Json json_;
  bool failed_ = false;
  int sceneHandle_ = -1;
  World* world_ = nullptr;
};

// Whether `name` can name a scene: not blank, no "..", no slash or backslash, safe as a path part.
bool IsSceneName(std::string_view name);
// The scene file ("scenes/<name>.json") the content holds for `name`; when there is no exact match,
// the one whose name differs only in letter case (ASCII). Nothing for a bad name.
std::optional<std::string> FindSceneFile(ContentSource& source, std::string_view name);

// Starts loading the scene `name` from the world's content source. Nothing, with a log line, when
// the name is not a scene name or the content has no such scene: the load is refused.
std::shared_ptr<SceneLoad> LoadSceneAsync(World& world, std::string_view name);

}  // namespace engine
