// Content packs as loaded: a bundle of files read from the data folder, and the pack manifest.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/format.h"
#include "engine/data/asset.h"

namespace engine {

class AssetBundleRequest;

// A loaded bundle: its files stay in memory for the life of the world.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Checks and indexes the bytes of the bundle `name` (its path relative to the data folder);
  // nothing, with the reason in `error`, when they are not a sound bundle.
  static std::shared_ptr<AssetBundle> FromBytes(std::string name, std::string bytes, std::string& error);

  const std::string& name() const { return name_; }
  bool Contains(std::string_view file) const { return index_.count(file) > 0; }
  std::optional<std::string> Read(std::string_view file) const;
  // Paths of its files, sorted.
  std::vector<std::string> files() const;
  size_t byteSize() const { return bytes_.size(); }

  // Loads (once) the designer asset named `assetName`: the file "<assetName>.json" in this bundle.
  // Logs and answers nothing when it is missing, bad, or not a `type`.
  Entity* LoadAsset(std::string_view assetName, const TypeInfo* type = nullptr);
  template <class T>
  T* LoadAsset(std::string_view assetName) {
    return Cast<T>(LoadAsset(assetName, &TypeOf<T>()));
  }
  // The same, done at the next frame update of the current world.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName,
                                                     const TypeInfo* type = nullptr);

  // Only FromBytes makes the token, so a bundle always comes checked.
  class Token {
    friend class AssetBundle;
    explicit Token() = default;
  };
  explicit AssetBundle(Token) {}

 private:
  struct Span {
    size_t offset, size;
  };
  std::string name_;
  std::string bytes_;
  std::map<std::string, Span, std::less<>> index_;
  std::map<std::string, std::unique_ptr<Entity>, std::less<>> assets_;
};

// The manifest of the packs: every bundle with its direct dependencies and its files.
class AssetBundleManifest final : public Asset {
  ENGINE_TYPE(AssetBundleManifest, Asset)
 public:
  struct Entry {
    std::string name;
    std::vector<std::string> dependencies;  // direct, in the order they were declared
    std::vector<std::string> files;
    void Reflect(Archive& a) {
      a("name", name);
      a("dependencies", dependencies);
      a("files", files);
    }
  };
  std::vector<Entry> bundles;

  void Reflect(Archive& a) override {
    Asset::Reflect(a);
    a("bundles", bundles);
  }

  const Entry* Find(std::string_view bundle) const;
  bool Has(std::string_view bundle) const { return Find(bundle) != nullptr; }
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Direct and indirect dependencies, each once, every bundle after its own dependencies (depth
  // first, in declaration order); the bundle itself is left out, and so is a dependency cycle's
  // way back. Empty for a bundle the manifest does not list.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  // The bundle holding `file`, or nothing.
  const Entry* BundleOf(std::string_view file) const;
};

// Where the manifest lives: the bundle "AssetBundle" holds the asset "AssetBundleManifest".
constexpr std::string_view kManifestBundle = "AssetBundle";
constexpr std::string_view kManifestAsset = "AssetBundleManifest";
// The pack mounted at start: the entry scene and everything no other bundle holds.
constexpr std::string_view kBaseBundle = "base";

// Makes the pack types known to content by name.
void RegisterBundleTypes();

}  // namespace engine
