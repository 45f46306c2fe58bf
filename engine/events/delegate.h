// Callbacks with identity, and multicast lists of them with value semantics.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/type.h"

namespace engine {

namespace detail {
inline uintptr_t NextDelegateKey() {
  static std::atomic<uintptr_t> next{1};
  return next++;
}
}  // namespace detail

// A callable with an identity. Two delegates made for the same object and member function are
// equal, so a newly made one removes an earlier registration. A delegate bound to an engine
// entity is skipped once that entity is destroyed.
template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;

  template <class T>
  Delegate(T* target, R (T::*method)(A...)) {
    fn_ = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
    BindIdentity(target, method);
  }
  template <class T>
  Delegate(const T* target, R (T::*method)(A...) const) {
    fn_ = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
    BindIdentity(target, method);
  }
  // A free function: its address is its identity.
  Delegate(R (*fn)(A...)) : fn_(fn), target_(reinterpret_cast<const void*>(fn)) {}
  // Any other callable: equal only to copies of itself, unless a `key` says otherwise.
  template <class F>
  requires(std::is_invocable_r_v<R, F, A...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
           !std::is_convertible_v<F, R (*)(A...)>) Delegate(F&& fn, const void* key = nullptr)
      : fn_(std::forward<F>(fn)),
        target_(key ? key : reinterpret_cast<const void*>(detail::NextDelegateKey())) {}

  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
  explicit operator bool() const { return bool(fn_); }
  // False once the entity the delegate is bound to has been destroyed.
  bool alive() const { return !hasLife_ || !life_.expired(); }
  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && type_ == o.type_ && method_ == o.method_;
  }
  const void* target() const { return target_; }
  // Equal delegates hash alike.
  size_t IdentityHash() const {
    size_t h = std::hash<const void*>()(target_) ^ (std::hash<const void*>()(type_) * 31);
    for (unsigned char b : method_) h = h * 131 + b;
    return h;
  }

 private:
  template <class T, class M>
  void BindIdentity(const T* target, M method) {
    static_assert(sizeof(M) <= sizeof(method_));
    target_ = target;
    type_ = &typeid(T);
    std::memcpy(method_.data(), &method, sizeof(M));
    if constexpr (std::is_base_of_v<Entity, T>) {
      if (target) {
        life_ = target->LifeHandle();
        hasLife_ = true;
      }
    }
  }

  std::function<R(A...)> fn_;
  const void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  std::weak_ptr<Life> life_;
  bool hasLife_ = false;
};

// A list of callbacks. A fire calls the list as it stood when the fire began; removal takes out
// the most recent equal registration; a callback that throws stops that fire, and the exception
// reaches the caller. A change after any entity died drops the callbacks of destroyed entities, so a
// list that outlives scenes does not grow by one dead entry per subscriber that went away.
// A change costs the same however long the list is: a removal leaves a hole, filled in when holes
// outnumber the callbacks; a long list finds a registration through an index by identity.
template <class... A>
class Multicast {
 public:
  using Callback = Delegate<void(A...)>;

  void Add(Callback cb) {
    List& own = Own();
    own.DropDeadIfAnyDied();
    own.Append(std::move(cb));
  }
  void Remove(const Callback& cb) {
    if (!list_) return;
    size_t at = list_->FindLast(cb);
    if (at == kNone) return;
    List& own = Own();
    own.Erase(at);
    own.DropDeadIfAnyDied();
  }
  Multicast& operator+=(Callback cb) {
    Add(std::move(cb));
    return *this;
  }
  Multicast& operator-=(const Callback& cb) {
    Remove(cb);
    return *this;
  }
  void Clear() { list_.reset(); }
  size_t size() const { return list_ ? list_->live : 0; }
  bool empty() const { return size() == 0; }

  void Invoke(A... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Slot& slot : snapshot->slots)
      if (!slot.removed && slot.cb.alive()) slot.cb(args...);
  }
  void operator()(A... args) const { Invoke(args...); }

 private:
  static constexpr size_t kNone = size_t(-1);
  // Below this many places a search from the end is cheaper than keeping an index.
  static constexpr size_t kIndexFrom = 32;

  struct Slot {
    Callback cb;
    bool removed = false;
  };
  struct List {
    std::vector<Slot> slots;  // in order of registration
    size_t live = 0;          // slots not removed
    uint64_t deathsSeen = Entity::Deaths();
    std::unordered_map<size_t, std::vector<size_t>> byIdentity;  // kept once slots reach kIndexFrom

    size_t FindLast(const Callback& cb) const {
      if (slots.size() < kIndexFrom) {
        for (size_t i = slots.size(); i-- > 0;)
          if (!slots[i].removed && slots[i].cb == cb) return i;
        return kNone;
      }
      auto found = byIdentity.find(cb.IdentityHash());
      if (found == byIdentity.end()) return kNone;
      for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if (slots[*it].cb == cb) return *it;
      return kNone;
    }
    void Append(Callback cb) {
      slots.push_back({std::move(cb), false});
      ++live;
      if (slots.size() > kIndexFrom)
        byIdentity[slots.back().cb.IdentityHash()].push_back(slots.size() - 1);
      else if (slots.size() == kIndexFrom)
        Reindex();
    }
    void Erase(size_t at) {
      if (slots.size() >= kIndexFrom) {
        auto found = byIdentity.find(slots[at].cb.IdentityHash());
        std::vector<size_t>& places = found->second;
        places.erase(std::find(places.begin(), places.end(), at));  // most often the last
        if (places.empty()) byIdentity.erase(found);
      }
      slots[at] = Slot{{}, true};
      --live;
      if (slots.size() - live > live) Compact(false);
    }
    void DropDeadIfAnyDied() {
      if (deathsSeen == Entity::Deaths()) return;
      deathsSeen = Entity::Deaths();
      Compact(true);
    }
    void Compact(bool dropDead) {
      std::erase_if(slots, [&](const Slot& s) { return s.removed || (dropDead && !s.cb.alive()); });
      live = slots.size();
      Reindex();
    }
    void Reindex() {
      byIdentity.clear();
      if (slots.size() < kIndexFrom) return;
      for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].removed) byIdentity[slots[i].cb.IdentityHash()].push_back(i);
    }
  };

  // The list to change: this one while nothing else holds it, else a copy, so a fire under way (which holds
  // its snapshot) and copies of this multicast keep the list they had.
  List& Own() {
    if (!list_)
      list_ = std::make_shared<List>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<List>(*list_);
    return *list_;
  }

  std::shared_ptr<List> list_;
};

}  // namespace engine
