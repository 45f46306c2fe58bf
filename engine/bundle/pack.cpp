/*
 * Decides which content file goes into which pack, then writes the packs and their manifest.
 * PlanPacks reads the content folder, checks names, scenes and dependencies, and answers a plan
 * without writing anything. WritePacks takes such a plan, reads the files again, encodes each
 * pack, removes packs that are no longer made and writes the manifest last. Both report failure
 * through `error` and stop at the first problem, so a failed write can leave some packs already
 * replaced.
 */
#include "engine/bundle/pack.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include "engine/bundle/bundle.h"
#include "engine/bundle/format.h"
#include "engine/data/content.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Checks each part of the path, so a file inside a dot folder is hidden too, whatever its own
// name.
bool Hidden(const fs::path& rel) {
  for (const fs::path& part : rel)
    if (!part.empty() && part.string().front() == '.') return true;
  return false;
}

// A pattern ending in "/" takes everything below that folder; any other must equal the path. "ui/"
// takes "ui/menu/a.json", while "ui" would match only a file of exactly that name.
bool Includes(const std::string& pattern, const std::string& file) {
  if (!pattern.empty() && pattern.back() == '/') return file.compare(0, pattern.size(), pattern) == 0;
  return file == pattern;
}

// "scenes/<Name>.json" directly in the scene folder: the scene's name; else empty.
std::string SceneNameOf(const std::string& file) {
  const std::string folder = "scenes/", suffix = ".json";
  // Prefix and suffix are 12 characters together, so "scenes/.json", which has no name between
  // them, is refused here.
  if (file.size() <= folder.size() + suffix.size() || file.compare(0, folder.size(), folder) != 0) return {};
  if (file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) return {};
  std::string name = file.substr(folder.size(), file.size() - folder.size() - suffix.size());
  return name.find('/') == std::string::npos ? name : std::string();
}

// `keepUnchanged`: leave a file that already holds these bytes (and its time) alone.
bool WriteWhole(const fs::path& file, const std::string& bytes, bool keepUnchanged, std::string& error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  if (keepUnchanged)
    if (auto old = ReadFileText(file); old && *old == bytes) return true;
  // The bytes go to a neighbouring ".part" file that is then renamed over the target, so a write
  // that fails halfway leaves the previous file whole.
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Depth-first search over the dependencies. A state of 0 is unseen, 1 is on the current path and 2
// is finished; meeting a 1 means the path has returned to itself, and `at` gets that name.
// Finished packs are skipped, so each is explored once. Every dependency must be a key of `deps`,
// because at() throws otherwise.
bool HasCycle(const std::string& name, const std::map<std::string, std::vector<std::string>>& deps,
              std::map<std::string, int>& state, std::string& at) {
  int& s = state[name];
  if (s == 1) {
    at = name;
    return true;
  }
  if (s == 2) return false;
  s = 1;
  for (const std::string& d : deps.at(name))
    if (HasCycle(d, deps, state, at)) return true;
  state[name] = 2;
  return false;
}

}  // namespace

std::optional<PackPlan> PlanPacks(const fs::path& contentRoot, std::string& error) {
  PackConfig config;
  fs::path file = contentRoot / kPackConfigFile;
  std::error_code ec;
  // The config file is optional: without it the default PackConfig is used.
  if (fs::exists(file, ec)) {
    std::optional<std::string> text = ReadFileText(file);
    if (!text) {
      error = "cannot read " + file.string();
      return std::nullopt;
    }
    try {
      config = FromJsonText<PackConfig>(*text, file.string(), true);
    } catch (const ContentError& e) {
      error = e.what();
      return std::nullopt;
    }
  }
  return PlanPacks(contentRoot, config, error);
}

std::optional<PackPlan> PlanPacks(const fs::path& contentRoot, const PackConfig& config, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(contentRoot, ec)) {
    error = "no content folder at " + contentRoot.string();
    return std::nullopt;
  }

  // The packs packs.json declares, in its order.
  std::map<std::string, PackPlan::Bundle> bundles;
  std::vector<std::string> declared;
  for (const PackConfig::Bundle& b : config.bundles) {
    if (!IsSafeContentPath(b.name) || b.name.find('\\') != std::string::npos || b.name.back() == '/') {
      error = "packs.json: '" + b.name + "' is not a pack name";
      return std::nullopt;
    }
    if (b.name == kBaseBundle || b.name == kManifestBundle) {
      error = "packs.json: the pack name '" + b.name + "' is reserved";
      return std::nullopt;
    }
    if (bundles.count(b.name)) {
      error = "packs.json: the pack '" + b.name + "' is declared twice";
      return std::nullopt;
    }
    bundles[b.name] = {b.name, {}, b.dependencies};
    declared.push_back(b.name);
  }
  // Added before the walk so that the base pack exists even when no file lands in it.
  bundles[std::string(kBaseBundle)] = {std::string(kBaseBundle), {}, {}};

  // Every content file into one pack.
  std::map<std::string, std::string> sceneByLower;
  // A listing error ends this loop just as the last file does, so `ec` is tested after it to tell
  // a full walk from a broken one.
  for (auto it = fs::recursive_directory_iterator(contentRoot, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    fs::path relPath = fs::relative(it->path(), contentRoot, ec);
    std::string rel = relPath.generic_string();
    // Authoring notes (the folder's guide) are for authors, not for the shipped packs.
    if (Hidden(relPath) || rel == kPackConfigFile || relPath.extension() == ".md") continue;
    if (!IsSafeContentPath(rel) || rel.find('\\') != std::string::npos) {
      error = "the content file '" + rel + "' has a name a pack cannot hold";
      return std::nullopt;
    }
    if (relPath.extension() == ".json") {
      std::optional<std::string> text = ReadFileText(it->path());
      if (!text) {
        error = rel + ": cannot be read";
        return std::nullopt;
      }
      try {
        // The parsed value is dropped; the call is made for its exception, so broken JSON stops
        // the plan with the file's name.
        ParseJson(*text, rel);
      } catch (const ContentError& e) {
        error = e.what();
        return std::nullopt;
      }
    }
    std::string target;
    // The first match wins, by pack order and then pattern order, because a filled target blocks
    // later ones. If one pack includes "art/" and a later one "art/hero.png", the picture goes to
    // the earlier.
    for (const PackConfig::Bundle& b : config.bundles)
      for (const std::string& pattern : b.include)
        if (target.empty() && Includes(pattern, rel)) target = b.name;
    std::string scene = SceneNameOf(rel);
    if (!scene.empty()) {
      // Scene packs are named in lower case, so "Town" and "town" would both become "scenes/town".
      // The clash is refused even when an include pattern sends one of them elsewhere.
      auto [pos, fresh] = sceneByLower.emplace(Lower(scene), scene);
      if (!fresh) {
        error = "the scenes '" + pos->second + "' and '" + scene + "' would share one pack";
        return std::nullopt;
      }
    }
    if (!target.empty() && !scene.empty() && scene == config.entryScene) {
      error = "the entry scene '" + scene + "' must stay in the base pack, not in '" + target + "'";
      return std::nullopt;
    }
    // Files no pattern claimed: "scenes/Town.json" gets its own pack "scenes/town", while the
    // entry scene and everything that isn't a scene go to base.
    if (target.empty()) {
      if (!scene.empty() && scene != config.entryScene)
        target = "scenes/" + Lower(scene);
      else
        target = std::string(kBaseBundle);
    }
    // Creates the pack on first use. A scene pack made this way has no dependencies, but if the
    // config declares a pack of the same name, the scene joins it and the declared dependencies
    // stay.
    auto& bundle = bundles[target];
    bundle.name = target;
    bundle.files.push_back(rel);
  }
  if (ec) {
    error = "cannot list " + contentRoot.string() + ": " + ec.message();
    return std::nullopt;
  }

  // Names must not clash as files and folders of the data folder.
  std::vector<std::string> names;
  for (auto& [name, b] : bundles) names.push_back(name);
  names.push_back(std::string(kManifestBundle));
  // Each pack is written as a file under its own name, so "ui" and "ui/menu" can't coexist. The
  // added slash in the comparison lets "ui" and "uikit" pass.
  for (const std::string& a : names)
    for (const std::string& b : names)
      if (b.size() > a.size() && b.compare(0, a.size() + 1, a + "/") == 0) {
        error = "the pack '" + a + "' would be a file where the pack '" + b + "' needs a folder";
        return std::nullopt;
      }

  std::map<std::string, std::vector<std::string>> deps;
  // Runs after the walk, so a declared pack may also depend on a scene pack that was only created
  // there. Refusing unknown names here is what makes the lookups in HasCycle succeed.
  for (auto& [name, b] : bundles) {
    for (const std::string& d : b.dependencies) {
      if (!bundles.count(d) || d == kBaseBundle || d == name) {
        error = "the pack '" + name + "' depends on '" + d + "', which is not a pack it can depend on";
        return std::nullopt;
      }
    }
    deps[name] = b.dependencies;
  }
  std::map<std::string, int> state;
  std::string at;
  for (auto& [name, d] : deps)
    if (HasCycle(name, deps, state, at)) {
      error = "the dependencies of the pack '" + at + "' lead back to it";
      return std::nullopt;
    }

  PackPlan plan;
  // Base comes first and the others follow in name order from the map. It is erased once moved, or
  // the loop would add its emptied entry again.
  plan.bundles.push_back(std::move(bundles[std::string(kBaseBundle)]));
  bundles.erase(std::string(kBaseBundle));
  for (auto& [name, b] : bundles) plan.bundles.push_back(std::move(b));
  // Directory order isn't specified, so sorting makes the same content give the same pack bytes.
  for (auto& b : plan.bundles) std::sort(b.files.begin(), b.files.end());
  return plan;
}

// The keys must match the names used in AssetBundleManifest's Reflect methods, since this JSON is
// what gets loaded back as that type.
Json ManifestJson(const PackPlan& plan) {
  Json bundles = Json::array();
  for (const PackPlan::Bundle& b : plan.bundles)
    bundles.push_back({{"name", b.name}, {"dependencies", b.dependencies}, {"files", b.files}});
  return Json{{"type", "AssetBundleManifest"}, {"name", std::string(kManifestAsset)}, {"bundles", bundles}};
}

bool WritePacks(const fs::path& contentRoot, const PackPlan& plan, const fs::path& dataFolder,
                std::string& error) {
  std::set<fs::path> written;
  for (const PackPlan::Bundle& b : plan.bundles) {
    std::vector<BundleFile> files;
    for (const std::string& f : b.files) {
      std::optional<std::string> bytes = ReadFileText(contentRoot / f);
      if (!bytes) {
        error = "cannot read " + (contentRoot / f).string();
        return false;
      }
      files.push_back({f, std::move(*bytes)});
    }
    fs::path out = dataFolder / b.name;
    // An unchanged pack isn't rewritten and keeps its file time.
    if (!WriteWhole(out, EncodeBundle(files), true, error)) return false;
    // Normalized here and in the walk below, so the same file compares equal however its path was
    // put together.
    written.insert(out.lexically_normal());
  }

  // Packs of earlier builds that this one no longer makes (only files in the pack format).
  std::error_code ec;
  fs::path manifestFile = (dataFolder / std::string(kManifestBundle)).lexically_normal();
  // Collected first and removed after the walk, because deleting while iterating leaves it
  // unspecified whether the iterator notices.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(dataFolder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    fs::path p = it->path().lexically_normal();
    if (written.count(p) || p == manifestFile) continue;
    std::ifstream in(p, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails the read and is left alone, as is one that starts with
    // anything else.
    if (in.read(magic, 4) && std::string_view(magic, 4) == kBundleMagic) stale.push_back(p);
  }
  for (const fs::path& p : stale) fs::remove(p, ec);

  // Always written, so its time tells the build when the packs were last made.
  std::string manifest = ManifestJson(plan).dump(2);
  return WriteWhole(dataFolder / std::string(kManifestBundle),
                    EncodeBundle({{std::string(kManifestAsset) + ".json", manifest}}), false, error);
}

}  // namespace engine
