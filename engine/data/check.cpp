#include "engine/data/check.h"

#include <set>

#include "engine/bundle/bundle.h"
#include "engine/bundle/packs.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr std::string_view kScenes = "scenes/";
constexpr std::string_view kJson = ".json";
// Read by their own loaders (the SDK settings), not as designer assets.
constexpr std::string_view kSettings = "settings/";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

class Collector {
 public:
  void Add(std::string message) {
    if (seen_.insert(message).second) errors_.push_back(std::move(message));
  }
  template <class F>
  void Try(F&& load) {
    try {
      load();
    } catch (const ContentError& e) {
      Add(e.what());
    } catch (const std::exception& e) {
      Add(std::string("unexpected failure: ") + e.what());
    }
  }
  std::vector<std::string> Take() { return std::move(errors_); }

 private:
  std::vector<std::string> errors_;
  std::set<std::string> seen_;
};

// Runs in a world of its own: assets the game loaded already would hide their files' errors from the check.
std::vector<std::string> CheckIn(const Assets& loaders, std::shared_ptr<ContentSource> source,
                                 size_t* checked) {
  Collector errors;
  if (!source) {
    errors.Add("no content to check");
    return errors.Take();
  }
  World world;
  Assets& assets = Assets::Get();
  assets.AdoptLoaders(loaders);
  assets.SetSource(source);
  {
    // What loaders only log (a picture that does not decode, a broken reference read leniently) is an
    // error of the content all the same.
    LogCapture logs;
    std::set<std::string> assetPaths;
    for (const std::string& file : source->List("", std::string(kJson))) {
      // Only files directly in the scene folder are scenes.
      if (StartsWith(file, kScenes) && file.find('/', kScenes.size()) == std::string::npos) {
        if (checked) ++*checked;
        errors.Try([&] {
          std::optional<std::string> text = source->Read(file);
          if (!text) throw ContentError(file + ": cannot be read");
          CheckSceneJson(world, ParseJson(*text, file), file);
        });
      } else if (!StartsWith(file, kSettings)) {
        assetPaths.insert(file.substr(0, file.size() - kJson.size()));
      }
    }
    for (const std::string& ext : assets.LoaderExtensions())
      for (const std::string& file : source->List("", ext))
        assetPaths.insert(file.substr(0, file.size() - ext.size()));
    if (checked) *checked += assetPaths.size();
    for (const std::string& path : assetPaths)
      errors.Try([&] {
        Entity* e = assets.LoadOrThrow(path, nullptr);
        if (auto* t = Cast<Template>(e)) CheckTemplate(world, *t);
      });
    for (const LogCapture::Line& line : logs.lines())
      if (line.level == LogLevel::Error) errors.Add(line.text);
  }
  return errors.Take();
}

}  // namespace

std::vector<std::string> CheckContent(std::shared_ptr<ContentSource> source, size_t* checked) {
  if (checked) *checked = 0;
  return CheckIn(Assets::Get(), std::move(source), checked);
}

std::vector<std::string> CheckDataFolder(const std::filesystem::path& dataFolder, size_t* checked) {
  if (checked) *checked = 0;
  const Assets& loaders = Assets::Get();
  World packsWorld;  // the game's own packs stay as they are
  ContentPacks& packs = ContentPacks::Get();
  std::shared_ptr<ContentSource> source;
  std::vector<std::string> packErrors;
  {
    LogCapture logs;
    source = packs.Open(dataFolder);
    if (source && packs.packed()) {
      // A packed build mounts its packs as scenes need them; the check reads them all.
      std::string error;
      auto manifestPack =
          ReadBundleFile(dataFolder / std::string(kManifestBundle), std::string(kManifestBundle), error);
      auto* manifest = manifestPack ? manifestPack->LoadAsset<AssetBundleManifest>(kManifestAsset) : nullptr;
      if (!manifest) {
        packErrors.push_back(dataFolder.string() + ": the pack manifest cannot be read" +
                             (error.empty() ? std::string() : ": " + error));
      } else {
        for (const std::string& name : manifest->GetAllAssetBundles()) {
          if (packs.Find(name)) continue;
          error.clear();
          if (auto bundle = ReadBundleFile(dataFolder / name, name, error))
            packs.Mount(std::move(bundle));
          else
            packErrors.push_back(name + ": " + error);
        }
      }
    }
    for (const LogCapture::Line& line : logs.lines())
      if (line.level == LogLevel::Error) packErrors.push_back(line.text);
  }
  if (!source) {
    if (packErrors.empty()) packErrors.push_back(dataFolder.string() + ": no content can be read there");
    return packErrors;
  }
  std::vector<std::string> errors = CheckIn(loaders, source, checked);
  packErrors.insert(packErrors.end(), errors.begin(), errors.end());
  return packErrors;
}

}  // namespace engine
