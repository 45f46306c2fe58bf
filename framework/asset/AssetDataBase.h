// A designer list of assets of any kind, looked up by exact name and exact class.
#pragma once

#include <string_view>
#include <vector>

#include "engine/data/asset.h"

class AssetDataBase final : public engine::Asset {
  ENGINE_TYPE(AssetDataBase, engine::Asset)
 public:
  std::vector<engine::Ref<engine::Entity>> assets;

  // The first listed asset named `name` (case counts) whose class is exactly T (a subclass is not).
  template <class T>
  T* GetAssetByName(std::string_view name) const {
    for (const auto& ref : assets) {
      engine::Entity* e = ref.get();
      if (e && &e->Type() == &engine::TypeOf<T>() && NameOf(*e) == name) return static_cast<T*>(e);
    }
    return nullptr;
  }

  // The name an entity goes by: an asset's, an object's, or a component's object's.
  static std::string_view NameOf(const engine::Entity& e);

  void Reflect(engine::Archive& a) override;
};
