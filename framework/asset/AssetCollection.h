// A designer list of assets of one kind, the kind named by a text ("InventoryItem", "MissionConfig", ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset.h"

class AssetCollection final : public engine::Asset {
  ENGINE_TYPE(AssetCollection, engine::Asset)
 public:
  std::string typeName;
  std::vector<engine::Ref<engine::Entity>> assets;

  const std::vector<engine::Ref<engine::Entity>>& Assets() const { return assets; }
  // The class of the listed assets, looked up from `typeName` at each call; nothing for an unknown kind.
  const engine::TypeInfo* AssetType() const { return GetTypeByString(typeName); }
  // Trimmed and lower-cased, the kind text names one of five classes; any other text names none.
  static const engine::TypeInfo* GetTypeByString(std::string_view type);

  void Reflect(engine::Archive& a) override;
};
