// Building content packs: which content files go into which pack, and writing the packs and manifest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/archive.h"

namespace engine {

// The optional "packs.json" at the root of the content folder: packs of shared files and the
// dependencies of packs. Scene packs need no entry unless they depend on others.
struct PackConfig {
  struct Bundle {
    std::string name;
    // Files of this pack: a path ending in "/" takes the whole folder, any other path one file.
    std::vector<std::string> include;
    std::vector<std::string> dependencies;
    void Reflect(Archive& a) {
      a("name", name);
      a("include", include);
      a("dependencies", dependencies);
    }
  };
  std::vector<Bundle> bundles;
  // The scene the game starts in: it lives in the base pack, which needs no loading.
  std::string entryScene = "GameEntry";
  void Reflect(Archive& a) {
    a("bundles", bundles);
    a("entryScene", entryScene);
  }
};

struct PackPlan {
  struct Bundle {
    std::string name;
    std::vector<std::string> files;  // sorted
    std::vector<std::string> dependencies;
  };
  // The base pack first, then the others by name.
  std::vector<Bundle> bundles;
};

constexpr const char* kPackConfigFile = "packs.json";

// Every file of the content folder (hidden files and "packs.json" aside) goes into one pack: the pack
// "packs.json" names for it (the first that includes it), else a scene file "scenes/<Name>.json" into
// "scenes/" + the lower-case name (the entry scene into the base pack), else the base pack. JSON files
// must parse. Nothing, with the reason, when the content or the configuration is unsound.
std::optional<PackPlan> PlanPacks(const std::filesystem::path& contentRoot, std::string& error);
std::optional<PackPlan> PlanPacks(const std::filesystem::path& contentRoot, const PackConfig& config,
                                  std::string& error);

// Writes every pack of the plan and the manifest pack into `dataFolder` (each file replaced whole,
// the manifest last and always; packs whose bytes are unchanged are left alone) and removes pack
// files of earlier builds that the plan no longer has. False, with the reason, on failure.
bool WritePacks(const std::filesystem::path& contentRoot, const PackPlan& plan,
                const std::filesystem::path& dataFolder, std::string& error);

// The manifest asset's JSON for a plan.
Json ManifestJson(const PackPlan& plan);

}  // namespace engine
