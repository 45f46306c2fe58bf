// What a kind of item allows: being used and being discarded.
#pragma once

#include <string>

#include "engine/data/asset.h"

class InventoryItemType : public engine::Asset {
  ENGINE_TYPE(InventoryItemType, engine::Asset)
 public:
  std::string typeName;
  bool canDiscard = false;
  bool canUse = false;

  bool CanDiscard() const { return canDiscard; }
  bool CanUse() const { return canUse; }

  void Reflect(engine::Archive& a) override {
    Asset::Reflect(a);
    a("typeName", typeName);
    a("canDiscard", canDiscard);
    a("canUse", canUse);
  }
};
