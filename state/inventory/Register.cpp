/*
 * Registers the inventory's asset types and binds the methods that content may call to their
 * names. The name strings are what content refers to, so they must stay stable even if a C++
 * method is renamed.
 */
#include "state/inventory/Register.h"

#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryItemType.h"
#include "state/inventory/InventoryPackage.h"
#include "state/inventory/ItemUsableConfig.h"

void RegisterInventoryTypes() {
  using engine::Types;
  Types::Register<InventoryItemType>();
  Types::Register<InventoryItem>();
  Types::Register<InventoryPackage>();
  Types::Register<ItemUsableConfig>();
  // Content gives, takes and uses items, and asks whether they are carried.
  Types::Method<InventoryPackage>("AddItem", &InventoryPackage::AddItem);
  Types::Method<InventoryPackage>("ReduceItem", &InventoryPackage::ReduceItem);
  Types::Method<InventoryPackage>("UseItem", &InventoryPackage::UseItem);
  // HasItem is overloaded, so the cast picks the version that takes just an item.
  Types::Method<InventoryPackage>(
      "HasItem", static_cast<bool (InventoryPackage::*)(InventoryItem*)>(&InventoryPackage::HasItem));
  // The version with an amount gets a name of its own, which keeps the two apart for content.
  Types::Method<InventoryPackage>(
      "HasItemAmount",
      static_cast<bool (InventoryPackage::*)(InventoryItem*, int)>(&InventoryPackage::HasItem));
  Types::Method<InventoryItem>("Use", &InventoryItem::Use);
  Types::Method<ItemUsableConfig>("UsableOptionCount", &ItemUsableConfig::UsableOptionCount);
}
