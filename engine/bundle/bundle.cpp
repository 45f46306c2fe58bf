/*
 * Serves files and designer assets out of a bundle held in memory, and answers dependency
 * questions from the pack manifest. FromBytes validates the bytes and builds the path index; Read
 * copies a file out through that index, and LoadAsset parses such a file into an object that the
 * bundle keeps and owns. The manifest half works on its list of entries alone and loads nothing.
 */
#include "engine/bundle/bundle.h"

#include <set>

#include "engine/bundle/request.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::string name, std::string bytes, std::string& error) {
  auto index = DecodeBundle(bytes, error);
  if (!index) return nullptr;
  auto b = std::make_shared<AssetBundle>(Token{});
  b->name_ = std::move(name);
  // Decoding is finished, and the index stores offsets rather than pointers, so moving the string
  // doesn't invalidate it.
  b->bytes_ = std::move(bytes);
  for (const BundleIndexEntry& e : *index) b->index_.emplace(e.path, Span{e.offset, e.size});
  return b;
}

std::optional<std::string> AssetBundle::Read(std::string_view file) const {
  auto it = index_.find(file);
  if (it == index_.end()) return std::nullopt;
  return bytes_.substr(it->second.offset, it->second.size);
}

std::vector<std::string> AssetBundle::files() const {
  std::vector<std::string> out;
  out.reserve(index_.size());
  for (auto& [path, span] : index_) out.push_back(path);
  return out;
}

// Looks in the cache first, then reads and parses. Failures aren't cached, so a later call tries
// again and logs again. The returned pointer belongs to the bundle and dies with it.
Entity* AssetBundle::LoadAsset(std::string_view assetName, const TypeInfo* type) {
  if (auto it = assets_.find(assetName); it != assets_.end()) {
    Entity* e = it->second.get();
    // The asset may have been loaded earlier under another type. A mismatch fails this call only;
    // the cached object stays.
    if (type && !e->Type().IsA(*type)) {
      LogError(name_ + ": asset '" + std::string(assetName) + "' is a " + e->Type().name + ", not a " +
               type->name);
      return nullptr;
    }
    return e;
  }
  std::string file = std::string(assetName) + ".json";
  std::optional<std::string> text = Read(file);
  if (!text) {
    LogError(name_ + ": no asset '" + std::string(assetName) + "' in this pack");
    return nullptr;
  }
  std::string where = name_ + ":" + file;
  try {
    Json j = ParseJson(*text, where);
    std::unique_ptr<Entity> made = Assets::Get().Parse(j, where, type);
    if (auto* asset = Cast<Asset>(made.get()); asset && asset->name.empty())
      asset->name = std::string(assetName);
    // Taken before the move, which leaves `made` empty.
    Entity* raw = made.get();
    assets_.emplace(std::string(assetName), std::move(made));
    return raw;
  } catch (const ContentError& e) {
    LogError(e.what());
    return nullptr;
  }
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName,
                                                                const TypeInfo* type) {
  // The request reaches the bundle weakly: a bundle nobody keeps is gone, and so is its asset.
  auto request = std::make_shared<AssetBundleRequest>(weak_from_this(), std::string(assetName), type);
  StartOperation(World::current(), request);
  return request;
}

// Manifest

const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view bundle) const {
  for (const Entry& e : bundles)
    if (e.name == bundle) return &e;
  return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (const Entry& e : bundles) out.push_back(e.name);
  return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  const Entry* e = Find(bundle);
  return e ? e->dependencies : std::vector<std::string>{};
}

namespace {
// Adds a bundle after everything it depends on. The name is marked before descending, which stops
// both repeats and endless recursion on a cycle. If the root needs A and B, and A needs B, the
// output is B, A. A name the manifest doesn't list is still added, without dependencies.
void Visit(const AssetBundleManifest& m, const std::string& name, std::set<std::string>& entered,
           std::vector<std::string>& out) {
  if (!entered.insert(name).second) return;
  if (const AssetBundleManifest::Entry* e = m.Find(name))
    for (const std::string& dep : e->dependencies) {
      Visit(m, dep, entered, out);
    }
  out.push_back(name);
}
}  // namespace

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  const Entry* root = Find(bundle);
  if (!root) return {};
  // Marking the root as entered keeps it out of its own result when a cycle leads back to it.
  std::set<std::string> entered{root->name};
  std::vector<std::string> out;
  for (const std::string& dep : root->dependencies) Visit(*this, dep, entered, out);
  return out;
}

// Compares whole paths and answers the first bundle that lists the file, scanning every entry in
// the worst case.
const AssetBundleManifest::Entry* AssetBundleManifest::BundleOf(std::string_view file) const {
  for (const Entry& e : bundles)
    for (const std::string& f : e.files)
      if (f == file) return &e;
  return nullptr;
}

void RegisterBundleTypes() { Types::Register<AssetBundleManifest>(); }

}  // namespace engine
