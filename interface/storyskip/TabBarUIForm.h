// The story screen's tab bar: the item and mission tabs show only while they would have something to show.
#pragma once

#include "engine/ui/selectable.h"
#include "interface/widgets/TabGroup.h"

class InventoryManager;
class MissionManager;

class TabBarUIForm : public engine::Behaviour {
  ENGINE_TYPE(TabBarUIForm, engine::Behaviour)
 public:
  engine::Ref<Tab> storyTab;
  engine::Ref<engine::Button> storyTabButton;
  engine::Ref<engine::Button> itemTabButton;
  engine::Ref<engine::Button> missionTabButton;

  // Hides an emptied tab (back to the story tab unless it shows) and shows the tabs that have content.
  void CheckTabButton();

  void Awake() override;
  void Start() override;
  // Checks on the two frames of every 32 whose count ANDed with 30 is 0.
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  void HideEmptied(engine::Button* tabButton, bool empty);

  InventoryManager* _inventoryManager = nullptr;  // one per run: lives as long as the world
  engine::Ref<MissionManager> _missionManager;
};
