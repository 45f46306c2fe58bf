/*
 * Copies the row template under a parent, names and activates the copy and returns its ProgressUI;
 * null means no template, no copy or no such component.
 */
#include "interface/slots/SlotRows.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_file.h"

namespace slots {

ProgressUI* MakeRow(ProgressUI* prefab, engine::Transform* parent, size_t n) {
  if (!prefab) {
    engine::LogWarning("slot screen: no row template");
    return nullptr;
  }
  engine::Object* copy = engine::Instantiate(prefab->object(), parent);
  if (!copy) return nullptr;
  copy->name = "ProgressSlot" + std::to_string(n);
  copy->SetActive(true);
  return copy->GetComponent<ProgressUI>();
}

}  // namespace slots
