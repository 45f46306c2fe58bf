// The quality level the player chose; the renderer reads it when it draws.
#pragma once

#include "engine/scene/world.h"

namespace engine {

struct Quality {
  static constexpr int kLevelCount = 6;  // levels 0 to 5; a stored level outside them is kept as it is
  int level = 0;

  static Quality& Get() { return World::current().Static<Quality>(); }  // the current world's
};

}  // namespace engine
