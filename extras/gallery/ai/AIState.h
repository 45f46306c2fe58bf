// The enemy's five behaviour states and the interface the state machine runs them through.
#pragma once

#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"

namespace engine {
// Declarations are enough here because the states hold these types through Ref or take them by
// reference.
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine
class AIAgent;
class AISensor;
class AimIK;
class NPCController;
class Ragdoll;

// The numbers index AIStateMachine::states, so they must run from 0 without gaps. A sixth state
// would take 5 and need kAIStateCount 6, an entry in the value list below and a case in
// AIStateName.
enum class AIStateId { Idle = 0, ChasePlayer = 1, Shoot = 2, GetHit = 3, Death = 4 };
ENGINE_ENUM_VALUES(AIStateId, Idle, ChasePlayer, Shoot, GetHit, Death)
constexpr int kAIStateCount = 5;
// As the report lines name them.
const char* AIStateName(AIStateId id);

// One instance per id lives as long as its machine, so fields keep their values between visits and
// Enter must reset whatever should not carry over. Exit can come without an earlier Enter: the
// agent's first ChangeState exits Idle.
class AIState {
 public:
  // The machine destroys states through unique_ptr<AIState>, which needs this to be virtual.
  virtual ~AIState() = default;
  virtual AIStateId GetId() const = 0;
  virtual void Enter(AIAgent& agent) = 0;
  virtual void Update(AIAgent& agent) = 0;
  virtual void Exit(AIAgent& agent) = 0;
};

class AIIdleState final : public AIState {
 public:
  AIStateId GetId() const override { return AIStateId::Idle; }
  void Enter(AIAgent& agent) override;
  void Update(AIAgent& agent) override;
  void Exit(AIAgent&) override {}

  engine::Ref<engine::Object> playerTrans;
  engine::Ref<AISensor> _sensor;
  // The answer of the latest Update, which can turn false again, unlike the flag below.
  bool findPlayer = false;
  // Latches: once seen, the enemy never goes back to standing guard.
  bool findedPlayer = false;
};

class AIChasePlayerState final : public AIState {
 public:
  AIStateId GetId() const override { return AIStateId::ChasePlayer; }
  void Enter(AIAgent& agent) override;
  void Update(AIAgent& agent) override;
  void Exit(AIAgent&) override {}

  // Seconds until the destination is next checked; it runs only while the agent is on.
  float timer = 0.0f;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
  engine::Ref<AISensor> _sensor;
  engine::Ref<engine::Object> target;
};

class AIShootState final : public AIState {
 public:
  AIStateId GetId() const override { return AIStateId::Shoot; }
  void Enter(AIAgent& agent) override;
  void Update(AIAgent& agent) override;
  // The one Exit with work to do: it undoes the firing, the aiming and the obstacle that Enter set
  // up.
  void Exit(AIAgent& agent) override;

  engine::Ref<NPCController> _npcController;
  engine::Ref<AISensor> _sensor;
  engine::Ref<engine::Object> playerTrans;
  engine::Ref<AimIK> _aimIK;
};

class AIGetHitState final : public AIState {
 public:
  AIStateId GetId() const override { return AIStateId::GetHit; }
  void Enter(AIAgent& agent) override;
  void Update(AIAgent& agent) override;
  void Exit(AIAgent&) override {}

  float timer = 0.0f;
};

class AIDeathState final : public AIState {
 public:
  AIStateId GetId() const override { return AIStateId::Death; }
  void Enter(AIAgent& agent) override;
  // Nothing to count or watch, so no change of state starts from here.
  void Update(AIAgent&) override {}
  void Exit(AIAgent&) override {}

  engine::Ref<Ragdoll> _ragdoll;
};
