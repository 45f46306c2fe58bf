/*
 * Keeps the item and mission tab buttons in step with the inventory and the running missions. It
 * polls from LateUpdate instead of listening for changes, so a tab may lag by some frames.
 * CheckTabButton does all the work and needs the managers fetched in Awake.
 */
#include "interface/storyskip/TabBarUIForm.h"

#include "engine/scene/world.h"
#include "state/inventory/InventoryManager.h"
#include "state/mission/MissionManager.h"

void TabBarUIForm::Awake() {
  _inventoryManager = InventoryManager::Instance();
  _missionManager = MissionManager::Instance();
}

void TabBarUIForm::Start() { CheckTabButton(); }

void TabBarUIForm::LateUpdate() {
  // A bit mask, not a remainder: frames 0, 1, 32, 33, 64, 65 ...
  if ((world().time.frameCount & 30) == 0) CheckTabButton();
}

void TabBarUIForm::HideEmptied(engine::Button* tabButton, bool empty) {
  // Only a button that is still active and has just lost its content passes, so the return to the
  // story tab happens once per emptying.
  if (!tabButton || !tabButton->object().activeSelf() || !empty) return;
  tabButton->object().SetActive(false);
  Tab* story = storyTab.get();
  if (story && story->Showing()) return;
  // Raises the button's own click event, so its listeners react as they do to a tap.
  if (engine::Button* back = storyTabButton.get()) back->onClick.Invoke();
}

void TabBarUIForm::CheckTabButton() {
  const bool hasItems = _inventoryManager && _inventoryManager->Package().Count() > 0;
  MissionManager* missions = _missionManager.get();
  const bool hasMissions = missions && missions->CurrentMissionCount() > 0;
  // Must run before the SetActive calls below: they would hide the button first, and HideEmptied
  // would then see nothing to leave.
  HideEmptied(itemTabButton.get(), !hasItems);
  HideEmptied(missionTabButton.get(), !hasMissions);
  if (engine::Button* b = itemTabButton.get()) b->object().SetActive(hasItems);
  if (engine::Button* b = missionTabButton.get()) b->object().SetActive(hasMissions);
}

void TabBarUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("storyTab", storyTab);
  a("storyTabButton", storyTabButton);
  a("itemTabButton", itemTabButton);
  a("missionTabButton", missionTabButton);
}
