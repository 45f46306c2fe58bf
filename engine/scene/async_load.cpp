/*
 * Loads scenes over several frames and drives other frame-spread work the same way. LoadSceneAsync
 * checks the name, finds the scene file and queues a SceneLoad; a per-world AsyncOperations system
 * then calls Advance on each queued operation once per frame until it answers true. A SceneLoad
 * moves through Read, Parse and Held, one stage per advance, and swaps the scenes in the last one.
 * Bad content met on the way goes through Fail, which marks the load both failed and done, so
 * callers polling isDone are released either way.
 */
#include "engine/scene/async_load.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/core/white_space.h"
#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"

namespace engine {

// The per-world list of operations under way, advanced by the frame loop as a system.
class AsyncOperations final : public System {
 public:
  ~AsyncOperations() override {
    if (world_) world_->RemoveSystem(this);
  }
  // Registers the list with the world on first use. world_ doubles as the registered flag, so
  // later calls skip AddSystem, and the destructor removes the system only if it was added.
  static AsyncOperations& Of(World& world) {
    auto& ops = world.Static<AsyncOperations>();
    if (!ops.world_) {
      ops.world_ = &world;
      world.AddSystem(&ops);
    }
    return ops;
  }
  void Add(std::shared_ptr<AsyncOperation> op) { pending_.push_back(std::move(op)); }
  size_t size() const { return pending_.size(); }

  void FrameUpdate() override {
    // Operations started while these advance wait for the next frame.
    auto batch = pending_;
    // The batch is a copy of shared pointers, so erasing from pending_ below neither disturbs this
    // loop nor destroys an operation still being advanced.
    for (auto& op : batch) {
      // Starts as true so that an Advance that ends without giving an answer drops the operation
      // instead of repeating it next frame.
      bool finished = true;
      world_->Guard("asynchronous operation", nullptr, [&] { finished = op->Advance(*world_); });
      if (finished) {
        // An operation may answer true without having called Finish itself; observers must still
        // see it done with progress 1.
        if (!op->isDone()) op->Finish();
        std::erase(pending_, op);
      }
    }
  }

 private:
  World* world_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

void StartOperation(World& world, std::shared_ptr<AsyncOperation> op) {
  if (op) AsyncOperations::Of(world).Add(std::move(op));
}

size_t PendingOperations(World& world) { return AsyncOperations::Of(world).size(); }

// Scene names

bool IsSceneName(std::string_view name) {
  if (IsBlank(name)) return false;
  if (name.find_first_of("/\\") != std::string_view::npos) return false;
  return IsSafeContentPath(name);
}

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values other than EOF, which a plain char
  // above 127 can be.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

constexpr std::string_view kSceneFolder = "scenes/";
constexpr std::string_view kSceneSuffix = ".json";

}  // namespace

// Gives the path as the content spells it. For "Town" the exact try is "scenes/Town.json"; failing
// that, a listed "scenes/town.json" matches, and the first match in list order wins.
std::optional<std::string> FindSceneFile(ContentSource& source, std::string_view name) {
  if (!IsSceneName(name)) return std::nullopt;
  std::string exact = std::string(kSceneFolder) + std::string(name) + std::string(kSceneSuffix);
  if (source.Exists(exact)) return exact;
  std::string wanted = Lower(exact);
  for (const std::string& file : source.List("scenes", kSceneSuffix)) {
    // Only files directly in the scene folder are scenes.
    if (file.find('/', kSceneFolder.size()) != std::string::npos) continue;
    // Both sides are lowered, so folder and suffix are compared without regard to case too.
    if (Lower(file) == wanted) return file;
  }
  return std::nullopt;
}

std::shared_ptr<SceneLoad> LoadSceneAsync(World& world, std::string_view name) {
  if (!IsSceneName(name)) {
    LogError("scene load refused: '" + std::string(name) + "' is not a scene name");
    return nullptr;
  }
  ContentSource* source = world.Static<Assets>().source();
  if (!source) {
    LogError("scene load refused: no content is set for '" + std::string(name) + "'");
    return nullptr;
  }
  std::optional<std::string> file = FindSceneFile(*source, name);
  if (!file) {
    LogError("scene load refused: the build has no scene '" + std::string(name) + "' in " +
             source->Describe());
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>(std::string(name), *file);
  StartOperation(world, load);
  return load;
}

// SceneLoad

Scene* SceneLoad::scene() const {
  // Looks the scene up by handle each time instead of keeping a pointer, so an unloaded scene
  // gives null and not a dangling address.
  if (!world_ || sceneHandle_ < 0) return nullptr;
  for (Scene* s : world_->loadedScenes())
    if (s->handle() == sceneHandle_) return s;
  return nullptr;
}

// Finishes the operation as well, so Advance must return true straight after calling this.
void SceneLoad::Fail(std::string message) {
  LogError("scene load of '" + name_ + "' failed: " + message);
  failed_ = true;
  Finish();
}

bool SceneLoad::Advance(World& world) {
  world_ = &world;
  switch (stage_) {
    case Stage::Read: {
      ContentSource* source = world.Static<Assets>().source();
      std::optional<std::string> text = source ? source->Read(file_) : std::nullopt;
      if (!text) {
        Fail(file_ + " can no longer be read");
        return true;
      }
      text_ = std::move(*text);
      stage_ = Stage::Parse;
      progress_ = 0.45f;
      return false;
    }
    case Stage::Parse: {
      try {
        json_ = ParseJson(text_, file_);
      } catch (const ContentError& e) {
        // The text is dropped once parsing ends, on failure as on success, so a held load keeps
        // only the parsed JSON.
        text_.clear();
        Fail(e.what());
        return true;
      }
      text_.clear();
      if (!json_.is_object()) {
        Fail(file_ + ": a scene file must be a JSON object");
        return true;
      }
      stage_ = Stage::Held;
      progress_ = 0.9f;
      return false;
    }
    case Stage::Held: {
      // Checked again on each frame, so the load stays queued with its JSON ready until the flag
      // turns true.
      if (!allowSceneActivation) return false;
      // The loaded scenes go first, so the new scene's creation steps never meet the old objects.
      std::vector<Scene*> old;
      // Gathered first, so that loadedScenes is not being walked while UnloadScene runs. The kept
      // scene is left out and survives the swap.
      for (Scene* s : world.loadedScenes())
        if (s != &world.keptScene()) old.push_back(s);
      for (Scene* s : old) world.UnloadScene(*s);
      // Takes the name from the file, so the file's letter case wins over the requested one.
      // "scenes/Town.json" has 16 characters; less 7 for the folder and 5 for the suffix, 4 remain
      // from offset 7: "Town".
      std::string sceneName =
          file_.substr(kSceneFolder.size(), file_.size() - kSceneFolder.size() - kSceneSuffix.size());
      try {
        Scene& made = LoadSceneJson(world, sceneName, json_, file_);
        world.SetActiveScene(made);
        // Set only after creation succeeded; on a ContentError the handle stays -1 and scene()
        // gives null.
        sceneHandle_ = made.handle();
      } catch (const ContentError& e) {
        json_ = Json();
        Fail(e.what());
        return true;
      }
      json_ = Json();
      Report("scene", sceneName);
      Finish();
      return true;
    }
  }
  return true;
}

}  // namespace engine
