// The hover, click and leave handlers the look ray found on an object, held so that a handler whose
// component went away is skipped instead of called.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "world/interactive/InteractiveTips.h"

template <class I>
struct InteractiveHandler {
  engine::Ref<engine::Component> owner;
  I* handler = nullptr;
  I* get() const { return owner ? handler : nullptr; }
};
using EnterHandler = InteractiveHandler<IMouseInteractiveEnter>;
using ClickHandler = InteractiveHandler<IMouseInteractiveClick>;
using ExitHandler = InteractiveHandler<IMouseInteractiveExit>;

// Every enabled component implementing I on `o` and its active descendants, in hierarchy order.
// Disabled components are left out: switching one off is how a designer takes it out of play.
template <class I>
std::vector<InteractiveHandler<I>> CollectHandlers(engine::Object& o) {
  std::vector<InteractiveHandler<I>> out;
  for (engine::Component* c : o.GetComponentsInChildren<engine::Component>())
    if (c->enabled())
      if (I* h = dynamic_cast<I*>(c)) out.push_back({engine::Ref<engine::Component>(c), h});
  return out;
}
