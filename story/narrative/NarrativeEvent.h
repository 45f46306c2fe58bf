// A designer-bound event without arguments that code may listen to as well; the designer's calls run first.
#pragma once

#include "engine/events/bound.h"
#include "engine/events/delegate.h"

struct NarrativeEvent {
  engine::BoundEvent persistent;  // authored calls
  engine::Multicast<> listeners;  // added by code at run time

  void Invoke() const {
    persistent.Invoke();
    listeners.Invoke();
  }
  void AddListener(engine::Delegate<void()> listener) { listeners.Add(std::move(listener)); }
  void RemoveListener(const engine::Delegate<void()>& listener) { listeners.Remove(listener); }
};

// Authored like a plain designer event: a list of calls.
template <>
struct engine::Codec<NarrativeEvent> {
  static void Read(Archive& a, const Json& j, NarrativeEvent& v, std::string_view f) {
    Codec<BoundEvent>::Read(a, j, v.persistent, f);
  }
  static Json Write(Archive& a, const NarrativeEvent& v) { return Codec<BoundEvent>::Write(a, v.persistent); }
};
