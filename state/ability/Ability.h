// An ability the player can unlock once for every later playthrough.
#pragma once

#include <string>

#include "engine/data/archive.h"

struct Ability {
  std::string name;       // the key
  bool unlocked = false;  // only what its row shows; the manager's list decides

  void Reflect(engine::Archive& a) {
    a("name", name);
    a("unlocked", unlocked);
  }
  bool operator==(const Ability&) const = default;
};
