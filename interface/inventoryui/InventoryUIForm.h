// The play screen's inventory panel: a cell per carried stack, the selected item's detail with its use and
// discard buttons, and the messages and notices of additions and discards.
#pragma once

#include <memory>
#include <vector>

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/event/EventArgs.h"
#include "state/inventory/ItemStack.h"

class ItemUIGrid;
class ItemUsableOptionsPanel;

class InventoryUIForm : public engine::Behaviour {
  ENGINE_TYPE(InventoryUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Object> itemGridRoot;  // layout parent of the cells
  engine::Ref<engine::Template> itemGridUIPrefab;
  engine::Ref<engine::UiImage> itemImage;
  engine::Ref<engine::Text> itemInfoText;
  engine::Ref<engine::Object> rootPanel;
  engine::Ref<engine::Object> itemPanel;  // the selected item's detail area
  engine::Ref<engine::Button> closeButton;
  engine::Ref<ItemUsableOptionsPanel> usableOptionsPanel;
  engine::Ref<engine::Button> useButton;
  engine::Ref<engine::Button> discardButton;
  engine::Ref<engine::Button> disSelectButton;
  engine::Ref<engine::Text> useButtonText;

  const std::vector<engine::Ref<ItemUIGrid>>& ItemUIGrids() const { return _itemUIGrids; }
  ItemUIGrid* CurrentSelectGrid() const { return _currentSelectGrid.get(); }
  bool IsUsing() const { return _isUsing; }
  // Set once a panel of this run has been created.
  static bool IsInited();

  void OpenUIForm();
  void CloseUIForm();
  void SelectGrid(ItemUIGrid* grid);
  // Opens the selected item's options, or closes them when they are open.
  void UnOrUseCurrentItem();
  void DiscardCurrentItem();
  void DisCurrentSelectGrid();
  void UnUseCurrentItem();
  void UseCurrentItem();
  // Every cell is made again from the carried stacks, in their order.
  void ForceUpdateAllUIGrid();
  ItemUIGrid* FindGrid(const ItemStack* stack) const;
  // Nothing without a template or a parent.
  ItemUIGrid* CreateNewGrid(std::shared_ptr<ItemStack> stack);
  void UpdateItemPanelStatus();

  void OnItemAddedHandler(EventArgs& e);
  void OnItemReducedHandler(EventArgs& e);
  void OnItemUsedHandler(EventArgs& e);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  // The scene's panel the notices act on: an active one, else one on a hidden page, so additions made
  // while the page is hidden still get their cell and notice.
  static InventoryUIForm* Live();
  void ClearSelection();

  std::vector<engine::Ref<ItemUIGrid>> _itemUIGrids;
  engine::Ref<ItemUIGrid> _currentSelectGrid;
  bool _isUsing = false;
};
