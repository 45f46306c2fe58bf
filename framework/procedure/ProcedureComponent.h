// The procedure machine: one pooled instance per procedure class, the launch at the end of the
// first frame, the frame call, and changes by class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/base/ComponentBase.h"
#include "framework/procedure/ProcedureBase.h"

class ProcedureComponent final : public ComponentBase {
  ENGINE_TYPE(ProcedureComponent, ComponentBase)
 public:
  // Shared by every instance (one pool per world), in registration order.
  using Pool = std::vector<std::unique_ptr<ProcedureBase>>;
  static Pool& procedurePool();

  std::string currentProcedureName = "无";
  std::vector<std::string> procedureName;  // class names of the pooled procedures, in registration order
  int lunchIndex = 0;
  ProcedureOwnerPtr currentOwner = std::make_shared<ProcedureOwner>();

  ProcedureBase* CurrentProcedure() const { return current_.get(); }
  void SetCurrentProcedure(ProcedureBase* procedure);

  // The old procedure's OnLeave, then the pooled T's OnEnter, inside this call. A class that is not
  // pooled throws std::out_of_range after the OnLeave, and the old procedure stays current.
  template <class T>
  void ChangeProcedure(const ProcedureOwnerPtr& owner) {
    ChangeProcedure(T::StaticType(), owner);
  }
  void ChangeProcedure(const engine::TypeInfo& type, const ProcedureOwnerPtr& owner);

  // The pooled instance of T, or nothing.
  template <class T>
  static T* GetProcedure() {
    return engine::Cast<T>(Pooled(T::StaticType()));
  }
  static ProcedureBase* Pooled(const engine::TypeInfo& type);

  // Creation step: makes the pool and keeps its tree across loads (a second copy removes itself).
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Launch();
  void Enter(ProcedureBase& procedure);
  void RefreshName();

  engine::Ref<ProcedureBase> current_;
};
