// The list of use options of the item being used: one button per option whose condition holds.
#pragma once

#include <optional>
#include <vector>

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "state/inventory/ItemUsableConfig.h"

class InventoryUIForm;
class ItemUsableOptionButton;

class ItemUsableOptionsPanel : public engine::Behaviour {
  ENGINE_TYPE(ItemUsableOptionsPanel, engine::Behaviour)
 public:
  engine::Ref<engine::Object> root;  // layout parent of the option buttons
  engine::Ref<engine::Template> usableOptionPrefab;

  InventoryUIForm* Parent() const { return _parent.get(); }
  const std::vector<engine::Ref<ItemUsableOptionButton>>& OptionButtons() const { return _optionButtons; }

  void Init(InventoryUIForm* parent);
  // Shows itself with fresh buttons for the config's options.
  void OpenUsableConfig(ItemUsableConfig* config);
  // Options without a condition or whose condition holds, in list order.
  void CreateOrUpdateOptions(const std::vector<ItemUsableConfig::UsableOption>& usableOptions);
  // Nothing without a root or a template.
  ItemUsableOptionButton* CreateUsableOptionButton();
  void RemoveUsableOptionButton(ItemUsableOptionButton* button);
  // Ends the use of the item through the inventory panel.
  void ClosePanel();

  void Reflect(engine::Archive& a) override;

 private:
  std::vector<engine::Ref<ItemUsableOptionButton>> _optionButtons;
  engine::Ref<InventoryUIForm> _parent;
};

class ItemUsableOptionButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(ItemUsableOptionButton, engine::Behaviour)
 public:
  engine::Ref<engine::Text> optionText;

  ItemUsableOptionsPanel* Panel() const { return _panel.get(); }
  // A copy of the option, so the button never reads into an asset that changes or goes away.
  const std::optional<ItemUsableConfig::UsableOption>& UsableOption() const { return _usableOption; }

  void UpdateOption(ItemUsableOptionsPanel* panel, const ItemUsableConfig::UsableOption& option);
  // Runs the option (its condition is tested again); the options stay open.
  void ExecuteUseAction();
  // Runs the option, then closes the options.
  void OnPointerClick(engine::PointerEventData& e) override;

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<ItemUsableOptionsPanel> _panel;
  std::optional<ItemUsableConfig::UsableOption> _usableOption;
};
