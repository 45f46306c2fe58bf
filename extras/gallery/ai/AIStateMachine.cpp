/*
 * Passes each call on to the state in the current slot; an empty slot simply does nothing.
 */
#include "extras/gallery/ai/AIStateMachine.h"

#include "engine/core/report.h"

void AIStateMachine::RegisterState(std::unique_ptr<AIState> state) {
  if (!state) return;
  const int slot = int(state->GetId());
  states[size_t(slot)] = std::move(state);
}

AIState* AIStateMachine::GetState(AIStateId stateId) const {
  const int slot = int(stateId);
  if (slot < 0 || slot >= kAIStateCount) return nullptr;
  return states[size_t(slot)].get();
}

void AIStateMachine::ChangeState(AIStateId newState) {
  if (AIState* old = GetState(currentState)) old->Exit(agent);
  // Set before Enter, so a state that asks during Enter sees itself as current. Changing to the
  // same state still runs Exit and Enter.
  currentState = newState;
  engine::Report("enemy", AIStateName(newState));
  if (AIState* now = GetState(currentState)) now->Enter(agent);
}

void AIStateMachine::Update() {
  if (AIState* now = GetState(currentState)) now->Update(agent);
}
