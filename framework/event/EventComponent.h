// The framework's event bus: payload class -> handlers, called at once in subscription order.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/events/delegate.h"
#include "framework/base/ComponentBase.h"
#include "framework/event/EventArgs.h"

using EventHandler = engine::Delegate<void(EventArgs&)>;

class EventComponent final : public ComponentBase {
  ENGINE_TYPE(EventComponent, ComponentBase)
 public:
  // Appends `handler` to the list of T (the same handler twice runs twice).
  template <class T>
  void Subscription(EventHandler handler) {
    Pool()[std::type_index(typeid(T))].Add(std::move(handler));
  }
  // Removes the most recent registration equal to `handler` from the list of T.
  template <class T>
  void UnSubscription(const EventHandler& handler) {
    auto& pool = Pool();
    auto it = pool.find(std::type_index(typeid(T)));
    if (it != pool.end()) it->second.Remove(handler);
  }
  // Calls the handlers of T, the class named here, whatever the run-time class of `args`.
  template <class T>
  void Fire(EventArgs& args) {
    auto& pool = Pool();
    auto it = pool.find(std::type_index(typeid(T)));
    if (it != pool.end()) it->second.Invoke(args);
  }
  template <class T>
  void Fire(T&& args) {
    Fire<std::remove_cvref_t<T>>(static_cast<EventArgs&>(args));
  }

  // Surviving scene loads is this component's own creation step; a second bus removes itself.
  void Awake() override;

  // Shared by every instance; keys once added stay.
  using EventPool = std::unordered_map<std::type_index, engine::Multicast<EventArgs&>>;
  static EventPool& Pool() { return engine::World::current().Static<EventPool>(); }
};
