// The scene-event facade: a designer asset whose operations content names as the targets of its wired
// events, so scenes and stories reach the game flow without code of their own.
#pragma once

#include <string>

#include "engine/data/asset.h"

class GameUtility final : public engine::Asset {
  ENGINE_TYPE(GameUtility, engine::Asset)
 public:
  // Changes to the scene-change procedure with only the next scene's name, so forms and music are
  // released before the load.
  void ChangeScene(const std::string& sceneName);
};
