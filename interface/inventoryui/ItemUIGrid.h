// One cell of the inventory panel: the stack's icon, name and amount; a click selects it.
#pragma once

#include <memory>

#include "engine/scene/object.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "state/inventory/ItemStack.h"

class InventoryUIForm;

class ItemUIGrid : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(ItemUIGrid, engine::Behaviour)
 public:
  engine::Ref<engine::UiImage> itemImage;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Text> itemAmountText;

  InventoryUIForm* Parent() const { return _parent.get(); }
  // Shared with the inventory, so a stack taken out of it still reads while its cell goes away.
  const std::shared_ptr<ItemStack>& Stack() const { return _stack; }

  void InitGrid(InventoryUIForm* panel, std::shared_ptr<ItemStack> stack);
  void UpdateItemGridUI();
  void OnPointerClick(engine::PointerEventData& e) override;

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<InventoryUIForm> _parent;
  std::shared_ptr<ItemStack> _stack;
};

// The icon's whole picture as a sprite with its pivot at the corner; one per texture and world.
engine::Sprite* WholeIconSprite(engine::Texture2D* icon);
