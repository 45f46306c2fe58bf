// One agent's states, one slot per state id, and which one runs.
#pragma once

#include <array>
#include <memory>

#include "extras/gallery/ai/AIState.h"

class AIStateMachine {
 public:
  explicit AIStateMachine(AIAgent& agent) : agent(agent) {}

  // Puts the state at its id's slot, replacing what was there.
  void RegisterState(std::unique_ptr<AIState> state);
  // The current state's Exit, then the switch, then the new state's Enter.
  void ChangeState(AIStateId newState);
  AIState* GetState(AIStateId stateId) const;
  void Update();

  std::array<std::unique_ptr<AIState>, kAIStateCount> states;
  AIAgent& agent;
  AIStateId currentState = AIStateId::Idle;
};
