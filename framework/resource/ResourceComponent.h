// Content packs at run time: reads the pack manifest at start-up and loads packs with their dependencies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "framework/base/ComponentBase.h"

class EventComponent;

class ResourceComponent final : public ComponentBase {
  ENGINE_TYPE(ResourceComponent, ComponentBase)
 public:
  // True: scenes load without packs. Loose content (no packs in the data folder) always counts as this.
  bool editorMode = false;
  // The data folder followed by "/".
  std::string rootPath;
  std::vector<std::shared_ptr<engine::AssetBundle>> loadedAssetBundles;
  std::vector<std::string> loadedBundlePath;
  engine::Ref<engine::AssetBundleManifest> mainManifest;
  engine::Ref<EventComponent> eventComponent;

  // Keeps the first bus found, sets `rootPath` and starts reading the manifest; the start-up
  // report ResourceInitSuccessEventArgs follows whether or not the manifest could be read.
  void Init();
  // Loads the pack `path` after every pack it depends on that is not loaded yet; each pack loaded is
  // reported with AssetBundleLoadSuccessEventArgs. A pack already loaded is not reported again.
  void LoadAssetBundle(const std::string& path);
  bool BundleHasLoaded(const std::string& path) const;
  // The data folder path + "/" + `filePath`; empty (logged) for a path that would leave the folder.
  std::string GetStreamingAssetsPath(const std::string& filePath) const;
  bool EditorMode() const;

  // The base creation step (registered with GameManager); a second component, from a reloaded
  // entry scene, removes its object instead.
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine ManifestRoutine();
  engine::Routine BundleRoutine(std::string path);
  void Record(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& path);
  void FireLoaded(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& path);
};
