/*
 * Runs the game's top-level flow as a state machine over a pool of procedure objects shared by the
 * whole world. Awake fills the pool and calls OnInit on each instance, Start launches the first
 * procedure from a coroutine, and Update then drives whichever one is current. ChangeProcedure
 * leaves the old procedure and enters the next with a shared owner that carries data between them.
 * The flow lookups used by the screens reach the same machine through GameEntry and give null when
 * there is no machine or no current procedure.
 */
#include "framework/procedure/ProcedureComponent.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/base/ReflectionUtility.h"

ProcedureComponent* GameEntry::Procedure() { return Find<ProcedureComponent>(); }

InGameFlow* InGameFlow::Current() {
  ProcedureComponent* machine = GameEntry::Procedure();
  ProcedureBase* current = machine ? machine->CurrentProcedure() : nullptr;
  return current ? current->InGame() : nullptr;
}

MainMenuFlow* MainMenuFlow::Current() {
  ProcedureComponent* machine = GameEntry::Procedure();
  ProcedureBase* current = machine ? machine->CurrentProcedure() : nullptr;
  return current ? current->MainMenu() : nullptr;
}

// --- ProcedureBase ---

void ProcedureBase::OnInit(const ProcedureOwnerPtr&) {}
void ProcedureBase::OnEnter(const ProcedureOwnerPtr&) {}
void ProcedureBase::OnUpdate(const ProcedureOwnerPtr&) {}
void ProcedureBase::OnLeave(const ProcedureOwnerPtr&) {}

void ProcedureBase::ChangeProcedure(const engine::TypeInfo& type, const ProcedureOwnerPtr& owner) {
  ProcedureComponent* machine = GameEntry::Procedure();
  if (!machine) throw std::logic_error("no procedure component to change to " + type.name);
  machine->ChangeProcedure(type, owner);
}

// --- ProcedureComponent ---

namespace {
struct PoolSlot {
  ProcedureComponent::Pool pool;
};
}  // namespace

ProcedureComponent::Pool& ProcedureComponent::procedurePool() {
  return engine::World::current().Static<PoolSlot>().pool;
}

ProcedureBase* ProcedureComponent::Pooled(const engine::TypeInfo& type) {
  // Types are compared by address, so only the exact class matches: a pooled subclass does not
  // answer for its base.
  for (auto& p : procedurePool())
    if (&p->Type() == &type) return p.get();
  return nullptr;
}

void ProcedureComponent::Awake() {
  // A reloaded entry scene brings a second machine: it neither rebuilds the pool nor launches.
  for (ProcedureComponent* other : world().FindAll<ProcedureComponent>())
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      return;
    }
  auto made = ReflectionUtility::GetAllReflectionClassIns<ProcedureBase>();
  Pool& pool = procedurePool();
  pool.clear();
  // Sized up front, so an OnInit that reads the list sees its full length, with blanks for the
  // procedures not yet initialised.
  procedureName.assign(made.size(), std::string());
  for (size_t i = 0; i < made.size(); ++i) {
    // The raw pointer is taken before the move below empties made[i]. Each instance is pooled
    // before its OnInit, which can therefore look up itself and earlier procedures but not later
    // ones.
    ProcedureBase* p = made[i].get();
    pool.push_back(std::move(made[i]));
    ProcedureOwnerPtr owner = currentOwner;
    p->OnInit(owner);
    procedureName[i] = p->Type().name;
  }
  RefreshName();
  world().KeepAcrossLoads(object());
}

void ProcedureComponent::Start() { StartRoutine(Launch()); }

engine::Routine ProcedureComponent::Launch() {
  co_await engine::EndOfFrame();
  if (lunchIndex < 0 || size_t(lunchIndex) >= procedureName.size()) {
    engine::LogWarning("procedure: launch index " + std::to_string(lunchIndex) + " is outside the " +
                       std::to_string(procedureName.size()) + " procedures; nothing is launched");
    co_return;
  }
  const std::string wanted = procedureName[size_t(lunchIndex)];
  // Every procedure whose name contains the launch name is entered; the last stays current.
  std::vector<engine::Ref<ProcedureBase>> matches;
  // Matches are collected before any is entered, so whatever an OnEnter does cannot disturb this
  // walk over the pool.
  for (auto& p : procedurePool())
    if (p->Type().name.find(wanted) != std::string::npos) matches.emplace_back(p.get());
  for (auto& m : matches)
    if (ProcedureBase* p = m.get()) Enter(*p);
}

void ProcedureComponent::Update() {
  if (ProcedureBase* p = current_.get()) {
    // The local copy keeps the owner alive for the whole call, even if OnUpdate changes procedure
    // and so replaces currentOwner.
    ProcedureOwnerPtr owner = currentOwner;
    p->OnUpdate(owner);
  }
}

// Moves only the pointer and the displayed name; unlike ChangeProcedure it runs neither OnLeave
// nor OnEnter.
void ProcedureComponent::SetCurrentProcedure(ProcedureBase* procedure) {
  current_ = engine::Ref<ProcedureBase>(procedure);
  RefreshName();
}

void ProcedureComponent::Enter(ProcedureBase& procedure) {
  // Set before OnEnter, so code called from there already finds this procedure as the current one.
  current_ = engine::Ref<ProcedureBase>(&procedure);
  engine::Report("procedure", procedure.Type().name);
  // A copy: a change made inside OnEnter replaces currentOwner, not the owner this call was given.
  ProcedureOwnerPtr owner = currentOwner;
  procedure.OnEnter(owner);
  // Reads current_ again instead of using the parameter: if A's OnEnter changed to B, the name
  // shown is B's.
  RefreshName();
}

void ProcedureComponent::ChangeProcedure(const engine::TypeInfo& type, const ProcedureOwnerPtr& owner) {
  // A null owner becomes a new empty one, so the hooks called below can use it without a check.
  // The old procedure's OnLeave already receives this new owner, not the one it was entered with.
  ProcedureOwnerPtr given = owner ? owner : std::make_shared<ProcedureOwner>();
  currentOwner = given;
  if (ProcedureBase* old = current_.get()) old->OnLeave(given);
  ProcedureBase* next = Pooled(type);
  if (!next) throw std::out_of_range("procedure " + type.name + " is not in the pool");
  Enter(*next);
}

void ProcedureComponent::RefreshName() {
  ProcedureBase* p = current_.get();
  currentProcedureName = p ? p->Type().name : "无";
}

void ProcedureComponent::Reflect(engine::Archive& a) {
  ComponentBase::Reflect(a);
  a("lunchIndex", lunchIndex);
}
