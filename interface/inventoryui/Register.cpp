/*
 * Registers the panel's component types, then binds methods to the names by which content calls
 * them. The strings are separate from the C++ names, so renaming a method leaves content working
 * as long as its string stays the same.
 */
#include "interface/inventoryui/Register.h"

#include "engine/core/type.h"
#include "interface/inventoryui/InventoryUIForm.h"
#include "interface/inventoryui/ItemUIGrid.h"
#include "interface/inventoryui/ItemUsableOptionsPanel.h"

void RegisterInventoryUITypes() {
  using engine::Types;
  Types::Register<InventoryUIForm>();
  Types::Register<ItemUIGrid>();
  Types::Register<ItemUsableOptionsPanel>();
  Types::Register<ItemUsableOptionButton>();
  // Designer-bound controls open, close and drive the panel.
  Types::Method<InventoryUIForm>("OpenUIForm", &InventoryUIForm::OpenUIForm);
  Types::Method<InventoryUIForm>("CloseUIForm", &InventoryUIForm::CloseUIForm);
  Types::Method<InventoryUIForm>("UnOrUseCurrentItem", &InventoryUIForm::UnOrUseCurrentItem);
  Types::Method<InventoryUIForm>("DiscardCurrentItem", &InventoryUIForm::DiscardCurrentItem);
  Types::Method<InventoryUIForm>("DisCurrentSelectGrid", &InventoryUIForm::DisCurrentSelectGrid);
  // Bound on the options panel itself, so a control there can end the use without a reference to
  // the inventory panel.
  Types::Method<ItemUsableOptionsPanel>("ClosePanel", &ItemUsableOptionsPanel::ClosePanel);
}
