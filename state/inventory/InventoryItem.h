// A designer-made item: its name (the save key), kind, picture, description, stack limit, use event and
// optional message asset.
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/events/bound.h"
#include "engine/ui/sprite.h"
#include "state/inventory/InventoryItemType.h"

class ItemUsableConfig;

class InventoryItem : public engine::Asset {
  ENGINE_TYPE(InventoryItem, engine::Asset)
 public:
  std::string itemName;
  engine::Ref<InventoryItemType> itemType;
  engine::Ref<engine::Template> itemPrefab;  // carried as data only
  engine::Ref<engine::Texture2D> itemIcon;
  std::string itemInfo;
  int maxAmount = -1;  // below 1: no limit
  // Raised on use. Its first target that is exactly an ItemUsableConfig also carries the item's use options.
  engine::BoundEvent onUseEvent;
  engine::Ref<engine::Asset> userDataObject;  // for message texts, an item message asset

  const std::string& ItemName() const { return itemName; }
  InventoryItemType* ItemType() const { return itemType.get(); }
  engine::Texture2D* ItemIcon() const { return itemIcon.get(); }
  const std::string& ItemInfo() const { return itemInfo; }
  int MAXAmount() const { return maxAmount; }
  engine::Asset* UserDataObject() const { return userDataObject.get(); }

  // The use options: the first target of onUseEvent whose class is exactly ItemUsableConfig; nothing if none.
  ItemUsableConfig* UsableConfig() const;

  // Designer-bound: uses this item from the inventory (nothing when none is carried).
  virtual void Use();

  void Reflect(engine::Archive& a) override;
};
