/*
 * Fills one inventory cell from its stack and passes a click on to the panel given to InitGrid.
 * InitGrid stores panel and stack and draws at once; UpdateItemGridUI draws again from the same
 * stack. Icon sprites come from a cache kept by the current world and shared between cells.
 */
#include "interface/inventoryui/ItemUIGrid.h"

#include <map>
#include <string>
#include <utility>

#include "engine/scene/world.h"
#include "interface/inventoryui/InventoryUIForm.h"
#include "state/inventory/InventoryItem.h"

namespace {
// Sprites made at run time live as long as the world; one per icon keeps refreshes from piling them up.
struct IconSprites {
  std::map<uint64_t, engine::Ref<engine::Sprite>> byTexture;
};
}  // namespace

engine::Sprite* WholeIconSprite(engine::Texture2D* icon) {
  if (!icon) return nullptr;
  auto& cache = engine::World::current().Static<IconSprites>().byTexture;
  engine::Ref<engine::Sprite>& slot = cache[icon->id()];
  engine::Sprite* sprite = slot.get();
  const glm::vec4 whole{0.0f, 0.0f, float(icon->width()), float(icon->height())};
  // A cached sprite is reused while it is alive, still points at this texture and covers its
  // present size. If a 64x64 icon becomes 128x64, the stored rect (0, 0, 64, 64) no longer matches
  // and a new sprite takes the slot.
  if (!sprite || sprite->texture.get() != icon || sprite->rect != whole) {
    sprite = engine::Sprite::Create(icon, whole, glm::vec2(0.0f));
    slot = sprite;
  }
  return sprite;
}

void ItemUIGrid::InitGrid(InventoryUIForm* panel, std::shared_ptr<ItemStack> stack) {
  _parent = panel;
  _stack = std::move(stack);
  UpdateItemGridUI();
}

void ItemUIGrid::UpdateItemGridUI() {
  InventoryItem* item = _stack ? _stack->Item() : nullptr;
  // Without a stack or item the cell keeps what it showed before.
  if (!item) return;
  if (engine::UiImage* image = itemImage.get())
    if (engine::Texture2D* icon = item->ItemIcon()) image->SetSprite(WholeIconSprite(icon));
  if (engine::Text* t = itemNameText.get()) t->SetText(item->ItemName());
  if (engine::Text* t = itemAmountText.get()) t->SetText("x" + std::to_string(_stack->Amount()));
}

void ItemUIGrid::OnPointerClick(engine::PointerEventData&) {
  if (InventoryUIForm* panel = _parent.get()) panel->SelectGrid(this);
}

void ItemUIGrid::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("itemImage", itemImage);
  a("itemNameText", itemNameText);
  a("itemAmountText", itemAmountText);
}
