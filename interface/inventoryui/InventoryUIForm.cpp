/*
 * Shows the carried item stacks as a list of cells, with a detail panel for the selected one.
 * Cells are rebuilt from the inventory on opening, and between openings the add, reduce and use
 * events keep them in step. The selected cell and the _isUsing flag drive the detail panel, which
 * UpdateItemPanelStatus redraws after a change to either. Using and discarding go through the
 * InventoryManager, whose events come back to the handlers here; these act on the panel found by
 * Live.
 */
#include "interface/inventoryui/InventoryUIForm.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "interface/inventoryui/ItemUIGrid.h"
#include "interface/inventoryui/ItemUsableOptionsPanel.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/ItemUsableConfig.h"
#include "state/message/MessageObject.h"
#include "state/message/MessageSystem.h"

namespace {

// Kept as a static of the current world, so the flag belongs to that world and not to the process.
struct InitFlag {
  bool inited = false;
};

InventoryItem* ItemOf(const ItemUIGrid* grid) {
  if (!grid || !grid->Stack()) return nullptr;
  return grid->Stack()->Item();
}

// Compares addresses and not contents: two stacks of the same item are different stacks.
bool Carried(const ItemStack* stack) {
  for (const auto& s : InventoryManager::Instance()->Package().items)
    if (s.get() == stack) return true;
  return false;
}

// Skips SetActive when the state already matches, so repeated refreshes do not toggle objects
// needlessly.
void Show(engine::Object* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

bool InventoryUIForm::IsInited() { return engine::World::current().Static<InitFlag>().inited; }

void InventoryUIForm::Awake() {
  if (EventComponent* bus = GameEntry::Event()) {
    bus->Subscription<InventoryItemAddEventArgs>({this, &InventoryUIForm::OnItemAddedHandler});
    bus->Subscription<InventoryItemReduceEventArgs>({this, &InventoryUIForm::OnItemReducedHandler});
    bus->Subscription<InventoryItemUseEventArgs>({this, &InventoryUIForm::OnItemUsedHandler});
  }
  using Click = engine::Delegate<void()>;
  if (engine::Button* b = closeButton.get()) b->onClick.Add(Click{this, &InventoryUIForm::CloseUIForm});
  if (engine::Button* b = disSelectButton.get())
    b->onClick.Add(Click{this, &InventoryUIForm::DisCurrentSelectGrid});
  if (engine::Button* b = useButton.get()) b->onClick.Add(Click{this, &InventoryUIForm::UnOrUseCurrentItem});
  if (engine::Button* b = discardButton.get())
    b->onClick.Add(Click{this, &InventoryUIForm::DiscardCurrentItem});
  CloseUIForm();
  ForceUpdateAllUIGrid();
  // Set after the cells are built, so whoever asks IsInited finds a filled list.
  engine::World::current().Static<InitFlag>().inited = true;
  if (ItemUsableOptionsPanel* options = usableOptionsPanel.get()) options->Init(this);
}

void InventoryUIForm::OnDestroy() {
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<InventoryItemAddEventArgs>({this, &InventoryUIForm::OnItemAddedHandler});
    bus->UnSubscription<InventoryItemReduceEventArgs>({this, &InventoryUIForm::OnItemReducedHandler});
    bus->UnSubscription<InventoryItemUseEventArgs>({this, &InventoryUIForm::OnItemUsedHandler});
  }
}

InventoryUIForm* InventoryUIForm::Live() {
  engine::World& w = engine::World::current();
  // An active panel is preferred; the second search covers one that the first does not find.
  if (InventoryUIForm* active = w.FindFirst<InventoryUIForm>()) return active;
  return w.FindFirst<InventoryUIForm>(true);
}

void InventoryUIForm::ClearSelection() {
  _currentSelectGrid = nullptr;
  _isUsing = false;
}

void InventoryUIForm::OpenUIForm() {
  Show(rootPanel.get(), true);
  // Rebuilding destroys the old cells, so the selection that pointed at one of them is cleared
  // right after.
  ForceUpdateAllUIGrid();
  UnUseCurrentItem();
  ClearSelection();
  UpdateItemPanelStatus();
}

void InventoryUIForm::CloseUIForm() {
  Show(rootPanel.get(), false);
  UnUseCurrentItem();
  ClearSelection();
  UpdateItemPanelStatus();
}

// Passing null is allowed and hides the detail panel.
void InventoryUIForm::SelectGrid(ItemUIGrid* grid) {
  _currentSelectGrid = grid;
  UpdateItemPanelStatus();
}

void InventoryUIForm::UnOrUseCurrentItem() {
  if (!CurrentSelectGrid()) return;
  if (_isUsing)
    UnUseCurrentItem();
  else
    UseCurrentItem();
}

void InventoryUIForm::UseCurrentItem() {
  // Set first, so the refresh at the end labels the button as cancelling the use.
  _isUsing = true;
  // Held as a reference, because the messages and the use event below run other code before the
  // item is needed for the last time.
  engine::Ref<InventoryItem> item = ItemOf(CurrentSelectGrid());
  InventoryItemType* type = item ? item->ItemType() : nullptr;
  if (!type || !type->CanUse()) return;
  if (ItemUsableConfig* config = item->UsableConfig()) {
    if (ItemUsableOptionsPanel* options = usableOptionsPanel.get()) {
      Show(&options->object(), true);
      options->OpenUsableConfig(config);
    }
  }
  if (auto* messages = engine::Cast<ItemMessageObject>(item->UserDataObject())) messages->RandomPushUseMsg();
  // The use event is designer data and may change anything, this panel included.
  engine::Ref<InventoryUIForm> self(this);
  InventoryManager::Instance()->UseItem(item.get());
  if (self) UpdateItemPanelStatus();
}

void InventoryUIForm::UnUseCurrentItem() {
  _isUsing = false;
  if (ItemUsableOptionsPanel* options = usableOptionsPanel.get()) Show(&options->object(), false);
  // Redraws the use button, whose label depends on _isUsing.
  UpdateItemPanelStatus();
}

void InventoryUIForm::DisCurrentSelectGrid() {
  ClearSelection();
  UpdateItemPanelStatus();
}

void InventoryUIForm::DiscardCurrentItem() {
  InventoryItem* item = ItemOf(CurrentSelectGrid());
  if (!item) return;
  InventoryItemType* type = item->ItemType();
  if (!type || !type->CanDiscard()) return;
  engine::Asset* data = item->UserDataObject();
  // Three cases: message data speaks for itself, an item without data gets the default text, and
  // data of another kind stays silent. The add handler follows the same rule.
  if (auto* messages = engine::Cast<ItemMessageObject>(data))
    messages->RandomPushReduceMsg();
  else if (!data)
    MessageSystem::PushMessage(engine::Value("你将\n" + item->ItemName() + "\n丢弃了"));
  // Comes after the messages, because reducing may take away the item whose name and data they
  // use.
  InventoryManager::Instance()->ReduceItem(item);
}

void InventoryUIForm::ForceUpdateAllUIGrid() {
  while (!_itemUIGrids.empty()) {
    // The entry leaves the list before its object is destroyed, so code run by the destruction
    // does not find a dying cell here. A cell that is already gone is just dropped.
    engine::Ref<ItemUIGrid> last = _itemUIGrids.back();
    _itemUIGrids.pop_back();
    if (ItemUIGrid* grid = last.get()) world().Destroy(&grid->object());
  }
  // A copy: a cell's creation runs content, which must not pull the list from under this loop.
  std::vector<std::shared_ptr<ItemStack>> stacks = InventoryManager::Instance()->Package().items;
  for (const auto& stack : stacks) CreateNewGrid(stack);
}

// Matches the stack by address, as the events carry a pointer to the inventory's own stack. Null
// gives no cell, so handlers need not check for it first.
ItemUIGrid* InventoryUIForm::FindGrid(const ItemStack* stack) const {
  if (!stack) return nullptr;
  for (const auto& ref : _itemUIGrids)
    if (ItemUIGrid* grid = ref.get(); grid && grid->Stack().get() == stack) return grid;
  return nullptr;
}

// Returns null without a stack, template or parent, or when the copy cannot be made; callers here
// ignore the result.
ItemUIGrid* InventoryUIForm::CreateNewGrid(std::shared_ptr<ItemStack> stack) {
  engine::Template* prefab = itemGridUIPrefab.get();
  engine::Object* parent = itemGridRoot.get();
  if (!stack || !prefab || !parent) return nullptr;
  engine::Object* made = engine::Instantiate(*prefab, &parent->transform());
  if (!made) return nullptr;
  ItemUIGrid* grid = made->GetComponent<ItemUIGrid>();
  // A template without the cell component gets one added, so the copy works as a cell in both
  // cases.
  if (!grid) grid = made->AddComponent<ItemUIGrid>();
  grid->InitGrid(this, std::move(stack));
  // Guards against listing a cell twice, whatever InitGrid did with the panel it was given.
  bool listed = std::any_of(_itemUIGrids.begin(), _itemUIGrids.end(),
                            [grid](const engine::Ref<ItemUIGrid>& r) { return r.get() == grid; });
  if (!listed) _itemUIGrids.emplace_back(grid);
  return grid;
}

void InventoryUIForm::UpdateItemPanelStatus() {
  ItemUIGrid* selected = CurrentSelectGrid();
  if (InventoryItem* item = ItemOf(selected)) {
    InventoryItemType* type = item->ItemType();
    // An item without a type shows neither the use nor the discard button.
    if (engine::Button* b = useButton.get()) Show(&b->object(), type && type->CanUse());
    if (engine::Text* t = useButtonText.get()) t->SetText(_isUsing ? "取消使用" : "使用物品");
    if (engine::Button* b = discardButton.get()) Show(&b->object(), type && type->CanDiscard());
    // An item without an icon must not keep showing the previous item's picture.
    if (engine::UiImage* image = itemImage.get()) image->SetSprite(WholeIconSprite(item->ItemIcon()));
    if (engine::Text* t = itemInfoText.get()) t->SetText(item->ItemInfo());
  }
  engine::Object* detail = itemPanel.get();
  // The detail panel follows the selection alone. With nothing selected its texts and picture keep
  // their old values, which stay hidden.
  Show(detail, selected != nullptr);
  ItemUsableOptionsPanel* options = usableOptionsPanel.get();
  // The usable options belong to the detail panel and must not stay open without it.
  if (options && detail && !detail->activeSelf()) Show(&options->object(), false);
}

void InventoryUIForm::OnItemAddedHandler(EventArgs& e) {
  const ItemStack* stack = static_cast<InventoryItemAddEventArgs&>(e).ItemStack;
  InventoryUIForm* panel = Live();
  if (!panel || !stack) return;
  if (ItemUIGrid* grid = panel->FindGrid(stack)) {
    grid->UpdateItemGridUI();
  } else {
    // The cell shares the stack the inventory holds.
    std::shared_ptr<ItemStack> held;
    // The event brings a raw pointer. The owning pointer is looked up in the inventory, because
    // building a second shared_ptr from the raw one would free the stack twice.
    for (const auto& s : InventoryManager::Instance()->Package().items)
      if (s.get() == stack) held = s;
    if (held) panel->CreateNewGrid(held);
  }
  InventoryItem* item = stack->Item();
  if (!item) return;
  engine::Asset* data = item->UserDataObject();
  if (auto* messages = engine::Cast<ItemMessageObject>(data))
    messages->RandomPushAddMsg();
  else if (!data)
    MessageSystem::PushNotify({engine::Value("获得\n" + item->ItemName())});
}

void InventoryUIForm::OnItemReducedHandler(EventArgs& e) {
  const ItemStack* stack = static_cast<InventoryItemReduceEventArgs&>(e).ItemStack;
  InventoryUIForm* panel = Live();
  if (!panel) return;
  ItemUIGrid* grid = panel->FindGrid(stack);
  if (!grid) return;
  // A stack that left the inventory or ran empty loses its cell; going from 3 to 2 refreshes the
  // number, going from 1 to 0 removes the cell.
  if (!Carried(stack) || stack->Amount() == 0) {
    auto& grids = panel->_itemUIGrids;
    // Taken off the list before it is destroyed, so FindGrid cannot return it any more.
    grids.erase(std::remove_if(grids.begin(), grids.end(),
                               [grid](const engine::Ref<ItemUIGrid>& r) { return r.get() == grid; }),
                grids.end());
    // Clearing the selection makes the refresh at the end hide the details of the vanished item.
    if (panel->_currentSelectGrid.get() == grid) panel->_currentSelectGrid = nullptr;
    panel->world().Destroy(&grid->object());
  } else {
    grid->UpdateItemGridUI();
  }
  // Runs for a surviving cell too, as the item shown in the detail panel may be the one that
  // changed.
  panel->UpdateItemPanelStatus();
}

void InventoryUIForm::OnItemUsedHandler(EventArgs& e) {
  const ItemStack* stack = static_cast<InventoryItemUseEventArgs&>(e).ItemStack;
  // Redraws the cell alone; UseCurrentItem refreshes the detail panel itself once the use is over.
  if (InventoryUIForm* panel = Live())
    if (ItemUIGrid* grid = panel->FindGrid(stack)) grid->UpdateItemGridUI();
}

void InventoryUIForm::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("itemGridRoot", itemGridRoot);
  a("itemGridUIPrefab", itemGridUIPrefab);
  a("itemImage", itemImage);
  a("itemInfoText", itemInfoText);
  a("rootPanel", rootPanel);
  a("itemPanel", itemPanel);
  a("closeButton", closeButton);
  a("usableOptionsPanel", usableOptionsPanel);
  a("useButton", useButton);
  a("discardButton", discardButton);
  a("disSelectButton", disSelectButton);
  a("useButtonText", useButtonText);
}
