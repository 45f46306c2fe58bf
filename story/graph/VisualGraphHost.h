// A scene component that holds a graph asset and makes and initialises its running copy shortly after it
// starts.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "story/graph/VisualGraph.h"

template <class T>
class VisualGraphHost : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static constexpr const char* kTypeName = "VisualGraphHost";
  static engine::TypeInfo& StaticType() { return engine::TypeOf<VisualGraphHost>(); }
  const engine::TypeInfo& Type() const override { return engine::TypeOf<VisualGraphHost>(); }

  std::vector<std::unique_ptr<AbstractBlackboardProperty<>>>
      BlackboardProperties;          // matched to the graph's by guid
  engine::Ref<T> graph;              // the authored asset
  std::unique_ptr<T> internalGraph;  // the running copy

  // The running copy.
  T* Graph() const { return internalGraph.get(); }
  // Stores the authored asset (the running copy is made later).
  void SetGraphAsset(T* asset) { graph = asset; }

  // Stores `asset` and makes its copy the running copy: no Init, no blackboard overrides.
  void SetGraph(T* asset) {
    graph = asset;
    RetireCopy();
    if (asset) internalGraph = CloneAs(*asset);
  }

  // The start-up wait: end of frame, next physics step, one physics step's length of real time.
  void Start() override {
    StartRoutine(WaitForAction(engine::time().fixedDeltaTime, [this] { AutoInitGraph(); }));
  }

  virtual void AutoInitGraph() {
    T* asset = graph.get();
    if (!asset) {
      engine::LogWarning(object().name + " requires a VisualGraph");
      return;
    }
    RetireCopy();
    internalGraph = CloneAs(*asset);
    if (!internalGraph) return;
    internalGraph->Init();
    for (auto& entry : BlackboardProperties) {
      if (!entry || !entry->overrideProperty) continue;
      for (auto& p : internalGraph->BlackboardProperties)
        if (p && p->guid == entry->guid) {
          p->Copy(*entry);
          break;
        }
    }
  }

  engine::Routine WaitForAction(float delay, std::function<void()> callBack) {
    co_await engine::EndOfFrame();
    co_await engine::NextFixedStep();
    co_await engine::WaitRealSeconds(delay);
    if (callBack) callBack();
  }

  // Keeps the host's entries in step with the asset's properties (maintenance; nothing calls it during play).
  void UpdateProperties() {
    RemoveMissingProperties();
    AddMissingProperties();
    T* asset = graph.get();
    if (!asset) return;
    for (auto& entry : BlackboardProperties)
      if (entry && !entry->overrideProperty)
        if (auto* source = FindProperty(asset->BlackboardProperties, entry->guid)) entry->Copy(*source);
  }
  void RemoveMissingProperties() {
    T* asset = graph.get();
    if (!asset) return;  // nothing to compare with: the entries are kept
    std::erase_if(BlackboardProperties, [&](const std::unique_ptr<AbstractBlackboardProperty<>>& entry) {
      return !entry || !FindProperty(asset->BlackboardProperties, entry->guid);
    });
  }
  void AddMissingProperties() {
    T* asset = graph.get();
    if (!asset) return;
    for (auto& p : asset->BlackboardProperties) {
      if (!p || FindProperty(BlackboardProperties, p->guid)) continue;
      std::unique_ptr<engine::Entity> made = p->Type().create ? p->Type().create() : nullptr;
      auto* property = engine::Cast<AbstractBlackboardProperty<>>(made.get());
      if (!property) continue;
      made.release();
      BlackboardProperties.emplace_back(property);
      property->Copy(*p);
    }
  }

  void Reflect(engine::Archive& a) override {
    engine::Behaviour::Reflect(a);
    a("BlackboardProperties", BlackboardProperties);
    a("graph", graph);
  }

 protected:
  // A replaced copy may still be on the call stack (a trigger of its own node switched graphs), so it is
  // kept until the host frees it at a safe point.
  void RetireCopy() {
    if (internalGraph) retiredGraphs_.push_back(std::move(internalGraph));
  }
  void FreeRetiredCopies() { retiredGraphs_.clear(); }

 private:
  static std::unique_ptr<T> CloneAs(const T& asset) {
    std::unique_ptr<VisualGraph> copy = asset.Clone();
    if (!engine::Cast<T>(copy.get())) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
  }
  static AbstractBlackboardProperty<>* FindProperty(
      const std::vector<std::unique_ptr<AbstractBlackboardProperty<>>>& list, const std::string& guid) {
    for (auto& p : list)
      if (p && p->guid == guid) return p.get();
    return nullptr;
  }

  std::vector<std::unique_ptr<T>> retiredGraphs_;
};
