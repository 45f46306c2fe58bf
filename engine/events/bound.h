// Designer-bound calls: content names a target, a method registered by name and fixed arguments.
#pragma once

#include <string>
#include <vector>

#include "engine/data/archive.h"

namespace engine {

// One resolved call. The target may be a scene object's component, an object or an asset.
struct BoundCall {
  Ref<Entity> target;
  std::string method;
  std::vector<Value> args;
  const MethodInfo* info = nullptr;
  std::string origin;  // where the content declared it, for log lines

  // Calls the method (nothing when the target is gone); what it throws is caught and logged.
  Value Invoke() const;
  bool valid() const { return info != nullptr; }
};

// A designer event: calls run in order, each guarded on its own.
class BoundEvent {
 public:
  std::vector<BoundCall> calls;
  void Invoke() const {
    for (const BoundCall& c : calls) c.Invoke();
  }
  bool empty() const { return calls.empty(); }
};

// A designer-bound true-or-false callback. An unset or broken one answers false.
class BoundPredicate {
 public:
  BoundCall call;
  bool Invoke() const;
  bool valid() const { return call.valid(); }
};

namespace detail {
BoundCall ReadBoundCall(Archive& a, const Json& j, std::string_view f, bool needBool);
Json WriteBoundCall(Archive& a, const BoundCall& c);
}  // namespace detail

template <>
struct Codec<BoundEvent> {
  static void Read(Archive& a, const Json& j, BoundEvent& v, std::string_view f) {
    const Json* list = &j;
    if (j.is_object() && j.contains("calls")) list = &j["calls"];
    if (j.is_null()) return;
    if (!list->is_array()) a.Fail(f, "expected a list of calls");
    v.calls.clear();
    for (size_t i = 0; i < list->size(); ++i)
      v.calls.push_back(
          detail::ReadBoundCall(a, (*list)[i], std::string(f) + "[" + std::to_string(i) + "]", false));
  }
  static Json Write(Archive& a, const BoundEvent& v) {
    Json j = Json::array();
    for (auto& c : v.calls) j.push_back(detail::WriteBoundCall(a, c));
    return j;
  }
};

template <>
struct Codec<BoundPredicate> {
  static void Read(Archive& a, const Json& j, BoundPredicate& v, std::string_view f) {
    if (j.is_null()) {
      v.call = BoundCall();
      return;
    }
    v.call = detail::ReadBoundCall(a, j, f, true);
  }
  static Json Write(Archive& a, const BoundPredicate& v) {
    return v.call.valid() ? detail::WriteBoundCall(a, v.call) : Json(nullptr);
  }
};

}  // namespace engine
