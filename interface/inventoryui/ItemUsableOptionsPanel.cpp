/*
 * Builds the buttons for an item's use options and runs the one that is clicked. OpenUsableConfig
 * drops the old buttons and makes one per option available at that moment; a click runs the
 * button's own copy of the option, then closes through the inventory panel. Init has to come
 * before that, because ClosePanel does nothing without a parent.
 */
#include "interface/inventoryui/ItemUsableOptionsPanel.h"

#include <algorithm>

#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "interface/inventoryui/InventoryUIForm.h"

// --- options panel ---

void ItemUsableOptionsPanel::Init(InventoryUIForm* parent) { _parent = parent; }

void ItemUsableOptionsPanel::OpenUsableConfig(ItemUsableConfig* config) {
  if (!object().activeSelf()) object().SetActive(true);
  while (!_optionButtons.empty()) RemoveUsableOptionButton(_optionButtons.back().get());
  // A null config leaves the panel shown with no buttons.
  if (config) CreateOrUpdateOptions(config->usableOptions);
}

void ItemUsableOptionsPanel::CreateOrUpdateOptions(
    const std::vector<ItemUsableConfig::UsableOption>& usableOptions) {
  // A copy: testing a condition runs content, which must not change the list under this loop.
  const std::vector<ItemUsableConfig::UsableOption> options = usableOptions;
  for (const ItemUsableConfig::UsableOption& option : options) {
    // Tested while building the list, so a condition that changes later adds or removes no button
    // until the options are opened again.
    if (!option.Available()) continue;
    if (ItemUsableOptionButton* button = CreateUsableOptionButton()) button->UpdateOption(this, option);
  }
}

ItemUsableOptionButton* ItemUsableOptionsPanel::CreateUsableOptionButton() {
  engine::Object* parent = root.get();
  engine::Template* prefab = usableOptionPrefab.get();
  if (!parent || !prefab) return nullptr;
  engine::Object* made = engine::Instantiate(*prefab, &parent->transform());
  if (!made) return nullptr;
  ItemUsableOptionButton* button = made->GetComponent<ItemUsableOptionButton>();
  // A button added here has no optionText bound, so it works on a click but UpdateOption writes no
  // label.
  if (!button) button = made->AddComponent<ItemUsableOptionButton>();
  _optionButtons.emplace_back(button);
  return button;
}

void ItemUsableOptionsPanel::RemoveUsableOptionButton(ItemUsableOptionButton* button) {
  // Entries whose button is already gone leave the list too.
  _optionButtons.erase(std::remove_if(_optionButtons.begin(), _optionButtons.end(),
                                      [button](const engine::Ref<ItemUsableOptionButton>& r) {
                                        // A dead reference matches whatever the argument is, so a
                                        // call with null still shortens the list. The clearing
                                        // loop in OpenUsableConfig needs this to end.
                                        return !r || r.get() == button;
                                      }),
                       _optionButtons.end());
  if (button) world().Destroy(&button->object());
}

void ItemUsableOptionsPanel::ClosePanel() {
  if (InventoryUIForm* parent = _parent.get()) parent->UnUseCurrentItem();
}

void ItemUsableOptionsPanel::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("root", root);
  a("usableOptionPrefab", usableOptionPrefab);
}

// --- option button ---

void ItemUsableOptionButton::UpdateOption(ItemUsableOptionsPanel* panel,
                                          const ItemUsableConfig::UsableOption& option) {
  if (_panel.get() != panel) _panel = panel;
  _usableOption = option;
  if (engine::Text* t = optionText.get()) t->SetText(option.OptionName());
}

void ItemUsableOptionButton::ExecuteUseAction() {
  if (!_usableOption) return;
  // A copy: the action may replace this button's option or remove the button.
  const ItemUsableConfig::UsableOption option = *_usableOption;
  option.Use();
}

void ItemUsableOptionButton::OnPointerClick(engine::PointerEventData&) {
  // Taken before the action runs, since the action may remove this button; afterwards the local
  // reference is read and no member is touched.
  engine::Ref<ItemUsableOptionsPanel> panel = _panel;
  ExecuteUseAction();
  if (ItemUsableOptionsPanel* p = panel.get()) p->ClosePanel();
}

void ItemUsableOptionButton::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("optionText", optionText);
}
