#include "app/content_check.h"

#include <algorithm>
#include <iostream>
#include <set>

#include "app/data_folder.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/packs.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "engine/sdk/settings.h"
#include "extras/Register.h"

namespace fs = std::filesystem;

namespace {

std::string Extension(std::string_view file) {
  size_t slash = file.find_last_of('/');
  size_t dot = file.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(file.substr(dot));
}

constexpr std::string_view kMalformedAt = " at line ";

// Where a parse stopped, as line and column, so an author can go to it.
std::string ParseError(const std::string& file, const std::string& text, const engine::Json::parse_error& e) {
  size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return file + ": malformed JSON" + std::string(kMalformedAt) + std::to_string(line) + ", column " +
         std::to_string(column);
}

class Checker {
 public:
  explicit Checker(ContentCheck& out) : out_(out) {}

  void Run(const fs::path& data) {
    RegisterGameTypes();
    auto source = engine::ContentPacks::Get().Open(data);
    if (!source) {
      Error("the content in " + data.string() + " cannot be read");
      return;
    }
    if (engine::ContentPacks::Get().packed()) MountEveryPack(data);
    engine::Assets::Get().SetSource(source);

    scene_ = &world_.CreateScene("ContentCheck");
    for (const std::string& file : source->List("", "")) {
      std::string ext = Extension(file);
      if (file == engine::kSdkSettingsFile) {
        Guarded(file, [&] {
          engine::LoadSdkSettings();
          ++out_.settings;
        });
      } else if (ext == ".json") {
        std::optional<std::string> text = source->Read(file);
        if (!text) {
          Error(file + ": cannot be read");
          continue;
        }
        engine::Json j;
        try {
          j = engine::Json::parse(*text);
        } catch (const engine::Json::parse_error& e) {
          Error(ParseError(file, *text, e));
          continue;
        }
        if (file.rfind("scenes/", 0) == 0)
          Guarded(file, [&] { LoadScene(file, j); });
        else
          Guarded(file, [&] { LoadAsset(file.substr(0, file.size() - ext.size())); });
      } else if (engine::Assets::Get().HasLoader(ext)) {
        Guarded(file, [&] {
          engine::Assets::Get().LoadOrThrow(file.substr(0, file.size() - ext.size()), nullptr);
          ++out_.media;
        });
      }
      // Other files are no content of the game's loaders (notes, licences).
    }
  }

 private:
  // A packed build mounts a scene's pack when it goes there; the check needs all of them.
  void MountEveryPack(const fs::path& data) {
    std::string error;
    auto manifestPack = engine::ReadBundleFile(data / std::string(engine::kManifestBundle),
                                               std::string(engine::kManifestBundle), error);
    if (!manifestPack) {
      Error(std::string(engine::kManifestBundle) + ": " + error);
      return;
    }
    const engine::AssetBundleManifest* manifest = nullptr;
    Guarded(std::string(engine::kManifestBundle), [&] {
      manifest = manifestPack->LoadAsset<engine::AssetBundleManifest>(engine::kManifestAsset);
      if (!manifest) throw engine::ContentError(std::string(engine::kManifestAsset) + ": cannot be read");
    });
    if (!manifest) return;
    for (const auto& entry : manifest->bundles) {
      if (entry.name == engine::kManifestBundle || engine::ContentPacks::Get().Find(entry.name)) continue;
      auto pack = engine::ReadBundleFile(data / entry.name, entry.name, error);
      if (!pack)
        Error("pack " + entry.name + ": " + error);
      else
        engine::ContentPacks::Get().Mount(pack);
    }
  }

  // The objects of a scene are read under an inactive holder: every field is read as the game reads
  // it, but no component wakes (the entry scene's would open the save store and start the flow).
  void LoadScene(const std::string& file, const engine::Json& j) {
    if (!j.is_object()) throw engine::ContentError(file + ": a scene file must be a JSON object");
    engine::Object* holder = Holder();
    engine::LoadObjects(world_, j.contains("objects") ? j["objects"] : engine::Json::array(), nullptr, holder,
                        file);
    world_.DestroyImmediate(holder);
    ++out_.scenes;
  }

  void LoadAsset(const std::string& path) {
    engine::Entity* e = engine::Assets::Get().LoadOrThrow(path, nullptr);
    if (auto* t = engine::Cast<engine::Template>(e)) {
      engine::Object* holder = Holder();
      engine::Instantiate(*t, &holder->transform());
      world_.DestroyImmediate(holder);
      ++out_.templates;
    } else {
      ++out_.assets;
    }
  }

  engine::Object* Holder() {
    engine::Object* holder = world_.CreateObjectInactive("ContentCheck", nullptr, scene_);
    holder->SetActive(false);
    return holder;
  }

  // Every error of one file: what it throws and what its loaders log on the way.
  template <class F>
  void Guarded(const std::string& file, F&& load) {
    engine::LogCapture logs;
    try {
      load();
    } catch (const engine::ContentError& e) {
      Error(e.what());
    } catch (const std::exception& e) {
      Error(file + ": " + e.what());
    }
    for (const auto& line : logs.lines())
      if (line.level == engine::LogLevel::Error) Error(line.text);
  }

  void Error(const std::string& message) {
    if (seen_.insert(message).second) out_.errors.push_back(message);
  }

  engine::World world_;
  engine::Scene* scene_ = nullptr;
  ContentCheck& out_;
  std::set<std::string> seen_;  // an asset that others use fails once for each of them
};

}  // namespace

ContentCheck CheckContent(const fs::path& data) {
  ContentCheck result;
  Checker(result).Run(data);
  // A file that fails also fails every file that uses it, with its message at the end of theirs: its own
  // error comes first, where an author looks.
  // The loaders name a malformed file without the place, which the check adds.
  std::vector<std::string> causes = result.errors;
  for (const std::string& e : result.errors)
    if (size_t at = e.find(kMalformedAt); at != std::string::npos) causes.push_back(e.substr(0, at));
  auto usesAnother = [&](const std::string& e) {
    for (const std::string& cause : causes)
      if (cause.size() < e.size() && e.compare(e.size() - cause.size(), cause.size(), cause) == 0)
        return true;
    return false;
  };
  std::stable_partition(result.errors.begin(), result.errors.end(),
                        [&](const std::string& e) { return !usesAnother(e); });
  return result;
}

int RunContentCheck(const Options& options) {
  fs::path data = options.data.empty() ? DefaultDataDir() : fs::path(options.data);
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    std::cerr << "error: no content folder at " << data.string() << "\n";
    return 2;
  }
  ContentCheck check = CheckContent(data);
  for (const std::string& e : check.errors) std::cerr << "error: " << e << "\n";
  std::cerr.flush();
  std::string counted = std::to_string(check.scenes) + " scenes, " + std::to_string(check.templates) +
                        " templates, " + std::to_string(check.assets) + " assets, " +
                        std::to_string(check.media) + " media files";
  if (!check.errors.empty()) {
    std::cout << "content check: " << check.errors.size() << " errors in " << data.string() << " (" << counted
              << " loaded)\n";
    return 1;
  }
  std::cout << "content check: " << data.string() << ": " << counted << ", no errors\n";
  return 0;
}
