// The scene's registry of asset collections, one per kind, found by the class they list.
#pragma once

#include <vector>

#include "engine/data/archive.h"
#include "framework/asset/AssetCollection.h"
#include "framework/base/KitHostedSingleton.h"

class AssetManager final : public KitHostedSingleton<AssetManager> {
  ENGINE_TYPE(AssetManager, KitHostedSingleton<AssetManager>)
 public:
  static constexpr const char* kFullTypeName = "GameMain.Scripts.Manager.Asset.Scripts.AssetManager";
  // A registry the accessor makes for a scene without one is empty; kept across loads it would hide
  // the registries placed in later scenes, so it goes with its scene.
  static constexpr bool kKeepCreatedInstance = false;

  std::vector<engine::Ref<AssetCollection>> collections;
  const std::vector<engine::Ref<AssetCollection>>& Collections() const { return collections; }

  // The first collection, in list order, that lists exactly the class T; nothing when none does.
  template <class T>
  AssetCollection* GetCollections() const {
    for (const auto& ref : collections)
      if (AssetCollection* c = ref.get(); c && c->AssetType() == &engine::TypeOf<T>()) return c;
    return nullptr;
  }

  // The first asset of the scene's collection of kind T that `match` accepts; nothing when the scene lists
  // none (the save slots find their graphs, items and missions this way).
  template <class T, class Match>
  static T* FindRegistered(const Match& match) {
    AssetManager* registry = Instance();
    AssetCollection* list = registry ? registry->GetCollections<T>() : nullptr;
    if (!list) return nullptr;
    for (const auto& ref : list->Assets())
      if (T* asset = engine::Cast<T>(ref.get()); asset && match(*asset)) return asset;
    return nullptr;
  }

  void Reflect(engine::Archive& a) override;
};
