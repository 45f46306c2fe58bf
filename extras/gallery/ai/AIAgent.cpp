/*
 * Builds the state machine at start and then steps it once a frame; the states read their numbers
 * through settings().
 */
#include "extras/gallery/ai/AIAgent.h"

#include "engine/data/archive.h"

const AIAgentConfig& AIAgent::settings() const {
  static const AIAgentConfig kDefaults;
  if (AIAgentConfig* c = config.get()) return *c;
  return kDefaults;
}

void AIAgent::Start() {
  navAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
  stateMachine = std::make_unique<AIStateMachine>(*this);
  stateMachine->RegisterState(std::make_unique<AIIdleState>());
  stateMachine->RegisterState(std::make_unique<AIShootState>());
  stateMachine->RegisterState(std::make_unique<AIChasePlayerState>());
  stateMachine->RegisterState(std::make_unique<AIDeathState>());
  stateMachine->RegisterState(std::make_unique<AIGetHitState>());
  // Must come last: ChangeState runs the state's Enter at once, which uses navAgent and needs its
  // slot filled. The machine already stands on Idle, so Idle's empty Exit runs first.
  stateMachine->ChangeState(initialState);
}

void AIAgent::Update() {
  if (stateMachine) stateMachine->Update();
}

void AIAgent::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("target", target);
  a("config", config);
  a("initialState", initialState);
}
