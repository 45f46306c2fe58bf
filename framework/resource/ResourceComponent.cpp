/*
 * Loads content packs in coroutines and announces the results on the event bus. Init comes first:
 * it finds the bus, sets rootPath and starts reading the manifest, without which every pack load
 * is refused. LoadAssetBundle then starts a coroutine that checks the path, loads the missing
 * dependencies and finally the pack itself. The lists of loaded bundles and paths are shared by
 * these coroutines and decide what is skipped.
 */
#include "framework/resource/ResourceComponent.h"

#include <algorithm>

#include "engine/bundle/packs.h"
#include "engine/bundle/request.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

ResourceComponent* GameEntry::Resource() { return Find<ResourceComponent>(); }

void ResourceComponent::Awake() {
  for (ResourceComponent* other : world().FindAll<ResourceComponent>(true))
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      return;
    }
  ComponentBase::Awake();
}

bool ResourceComponent::EditorMode() const { return editorMode || !engine::ContentPacks::Get().packed(); }

void ResourceComponent::Init() {
  eventComponent = world().FindFirst<EventComponent>();
  const std::filesystem::path& folder = engine::ContentPacks::Get().dataFolder();
  rootPath = folder.empty() ? std::string() : folder.string() + "/";
  // Started last, because the routine reports through the eventComponent set above.
  StartRoutine(ManifestRoutine());
}

// Requests are watched with a loop of frame waits: a capturing lambda made inside a co_await
// expression is destroyed twice by g++ 12.
engine::Routine ResourceComponent::ManifestRoutine() {
  auto request = engine::LoadBundleAsync(engine::kManifestBundle);
  while (!request->isDone()) co_await engine::NextFrame();
  if (const auto& bundle = request->assetBundle()) {
    auto asset = bundle->LoadAssetAsync(engine::kManifestAsset, &engine::AssetBundleManifest::StaticType());
    while (!asset->isDone()) co_await engine::NextFrame();
    if (auto* manifest = engine::Cast<engine::AssetBundleManifest>(asset->asset())) mainManifest = manifest;
  }
  engine::Report("resource", mainManifest ? "pack manifest read" : "no pack manifest");
  // Fired only after mainManifest is set, so a handler may request packs at once. It also fires
  // without a manifest, so handlers cannot take it as proof that packs are available.
  if (EventComponent* bus = eventComponent.get()) bus->Fire(ResourceInitSuccessEventArgs{});
}

// The outcome arrives only as an event: a refused or failed load fires none, so a caller must not
// wait for one without another way out.
void ResourceComponent::LoadAssetBundle(const std::string& path) { StartRoutine(BundleRoutine(path)); }

bool ResourceComponent::BundleHasLoaded(const std::string& path) const {
  return std::find(loadedBundlePath.begin(), loadedBundlePath.end(), path) != loadedBundlePath.end();
}

void ResourceComponent::Record(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& path) {
  // The two lists drop duplicates separately, so the same index in both need not mean the same
  // pack.
  if (std::find(loadedAssetBundles.begin(), loadedAssetBundles.end(), bundle) == loadedAssetBundles.end())
    loadedAssetBundles.push_back(bundle);
  if (!BundleHasLoaded(path)) loadedBundlePath.push_back(path);
}

void ResourceComponent::FireLoaded(const std::shared_ptr<engine::AssetBundle>& bundle,
                                   const std::string& path) {
  if (EventComponent* bus = eventComponent.get())
    bus->Fire(AssetBundleLoadSuccessEventArgs(bundle.get(), path));
}

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine ResourceComponent::BundleRoutine(std::string path) {
  // Only packs the manifest lists are opened: the name may come from saved data or the console.
  if (!engine::IsSafeContentPath(path)) {
    engine::LogError("resource: '" + path + "' is not a pack path; nothing loaded");
    co_return;
  }
  engine::AssetBundleManifest* manifest = mainManifest.get();
  if (!manifest) {
    engine::LogError("resource: no pack manifest, so the pack '" + path + "' cannot be loaded");
    co_return;
  }
  if (!manifest->Has(path)) {
    engine::LogError("resource: the pack manifest has no pack '" + path + "'");
    co_return;
  }
  for (const std::string& dependency : manifest->GetAllDependencies(path)) {
    // Tested anew for each dependency, since another load may have finished during the waits. If a
    // pack needs B and C and B is loaded, only C is opened and reported before the pack.
    if (BundleHasLoaded(dependency)) continue;
    auto request = engine::LoadBundleAsync(dependency);
    while (!request->isDone()) co_await engine::NextFrame();
    // A dependency that fails to load is passed over; the remaining ones and the pack itself are
    // still tried.
    if (!request->error().empty() || !request->assetBundle()) continue;
    Record(request->assetBundle(), dependency);
    FireLoaded(request->assetBundle(), dependency);
  }
  if (BundleHasLoaded(path)) co_return;
  auto request = engine::LoadBundleAsync(path);
  while (!request->isDone()) co_await engine::NextFrame();
  if (!request->error().empty() || !request->assetBundle()) co_return;
  Record(request->assetBundle(), path);
  FireLoaded(request->assetBundle(), path);
}

std::string ResourceComponent::GetStreamingAssetsPath(const std::string& filePath) const {
  const std::filesystem::path& folder = engine::ContentPacks::Get().dataFolder();
  // An empty data folder is refused as well, because joining onto it would give a path relative to
  // the working directory.
  if (!engine::IsSafeContentPath(filePath) || folder.empty()) {
    engine::LogError("resource: '" + filePath + "' is not a path inside the data folder");
    return {};
  }
  return (folder / filePath).string();
}

void ResourceComponent::Reflect(engine::Archive& a) {
  ComponentBase::Reflect(a);
  a("editorMode", editorMode);
}
