// The enemy's brain: runs its state machine every frame on what its sensor sees.
#pragma once

#include <memory>

#include "engine/navigation/agent.h"
#include "engine/scene/object.h"
#include "extras/gallery/ai/AIAgentConfig.h"
#include "extras/gallery/ai/AIStateMachine.h"

class AIAgent : public engine::Behaviour {
  ENGINE_TYPE(AIAgent, engine::Behaviour)
 public:
  engine::Ref<engine::Object> target;  // the player; the spawner sets it
  engine::Ref<AIAgentConfig> config;
  std::unique_ptr<AIStateMachine> stateMachine;
  engine::Ref<engine::NavMeshAgent> navAgent;
  AIStateId initialState = AIStateId::Idle;

  AIStateId currentState() const { return stateMachine ? stateMachine->currentState : AIStateId::Idle; }
  // The config's numbers, or the defaults when none is set.
  const AIAgentConfig& settings() const;

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;
};
