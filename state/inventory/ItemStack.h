// One carried item and how many of it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/ref.h"

class InventoryItem;

// Thrown when an operation is given nothing where it needs something; names the parameter.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& param)
      : std::invalid_argument("argument '" + param + "' must not be null"), param_(param) {}
  const std::string& ParamName() const { return param_; }

 private:
  std::string param_;
};

struct ItemStack {
  engine::Ref<InventoryItem> item;
  uint32_t amount = 1;

  // Throws ArgumentNullError naming "item" when the item is unset or destroyed.
  explicit ItemStack(InventoryItem* item, uint32_t amount = 1);
  static std::shared_ptr<ItemStack> Create(InventoryItem* item, uint32_t amount = 1);

  InventoryItem* Item() const { return item.get(); }
  uint32_t Amount() const { return amount; }
  // One more, unless the item's limit (when at least 1) is reached.
  void AddCount();
  // One fewer, unless already 0.
  void ReduceCount();
  void SetAmount(uint32_t value) { amount = value; }
};
