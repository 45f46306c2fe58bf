// Small pieces shared by the tests of the play screen's pieces over the game's own content.
#pragma once

#include <cstdlib>
#include <string>

#include "framework/condition/ConditionConfig.h"

// The content folder the tests read (the build sets GAME_CONTENT).
inline std::string ContentDir() {
  const char* c = std::getenv("GAME_CONTENT");
  return c && *c ? c : "content";
}

// A condition with a fixed answer.
class FixedCondition final : public ConditionConfig {
 public:
  bool answer = false;
  bool Result() override { return answer; }
};
