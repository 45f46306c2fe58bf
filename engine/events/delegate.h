// Callbacks with identity, and multicast lists of them with value semantics.
#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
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
// reaches the caller. Each change also drops the callbacks of destroyed entities, so a list that
// outlives scenes does not grow by one dead entry per subscriber that went away.
template <class... A>
class Multicast {
 public:
  using Callback = Delegate<void(A...)>;

  void Add(Callback cb) {
    std::vector<Callback>& own = Own();
    PruneDead(own);
    own.push_back(std::move(cb));
  }
  void Remove(const Callback& cb) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;)
      if ((*list_)[i] == cb) {
        std::vector<Callback>& own = Own();
        own.erase(own.begin() + long(i));
        PruneDead(own);
        return;
      }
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
  size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }

  void Invoke(A... args) const {
    std::shared_ptr<const std::vector<Callback>> snapshot = list_;
    if (!snapshot) return;
    for (const Callback& cb : *snapshot)
      if (cb.alive()) cb(args...);
  }
  void operator()(A... args) const { Invoke(args...); }

 private:
  // The list to change: this one while nothing else holds it, else a copy, so a fire under way (which holds
  // its snapshot) and copies of this multicast keep the list they had.
  std::vector<Callback>& Own() {
    if (!list_)
      list_ = std::make_shared<std::vector<Callback>>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<std::vector<Callback>>(*list_);
    return *list_;
  }

  static void PruneDead(std::vector<Callback>& list) {
    std::erase_if(list, [](const Callback& c) { return !c.alive(); });
  }

  std::shared_ptr<std::vector<Callback>> list_;
};

}  // namespace engine
