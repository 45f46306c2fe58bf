// Making and clearing the slot rows both screens share.
#pragma once

#include <vector>

#include "engine/scene/world.h"
#include "interface/slots/ProgressUI.h"

namespace slots {

// Destroys the rows, last first, after `unhook` has let go of each.
template <class Unhook>
void ClearRows(std::vector<engine::Ref<ProgressUI>>& rows, const Unhook& unhook) {
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (ProgressUI* row = it->get()) {
      unhook(*row);
      engine::world().Destroy(&row->object());
    }
  rows.clear();
}

// A shown copy of the row template under `parent`, named "ProgressSlot<n>"; nothing without a template.
ProgressUI* MakeRow(ProgressUI* prefab, engine::Transform* parent, size_t n);

}  // namespace slots
