// Small pieces shared by the tests of the play screen's pieces over the game's own content.
#pragma once

#include <cstdlib>
#include <string>

#include "common/test_paths.h"
#include "framework/condition/ConditionConfig.h"

// The content folder the tests read.
inline std::string ContentDir() { return test_paths::Content(); }

// A condition with a fixed answer.
class FixedCondition final : public ConditionConfig {
 public:
  bool answer = false;
  bool Result() override { return answer; }
};
