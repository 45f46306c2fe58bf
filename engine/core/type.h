// Run-time type information of engine entities: names, bases, factories, hooks and designer-callable methods.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Entity;
class Archive;

// A value passed to or returned from a designer-callable method.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Entity>>;
enum class ValueKind { None, Bool, Int, Float, String, Entity };
const char* ValueKindName(ValueKind k);

struct MethodInfo {
  std::string name;
  std::vector<ValueKind> params;
  // For entity parameters, the type the argument must be (nullptr: any entity).
  std::vector<const struct TypeInfo*> paramTypes;
  ValueKind result = ValueKind::None;
  std::function<Value(Entity&, std::span<const Value>)> call;
  // The same name with other numbers of parameters, one each; content picks by its argument count.
  std::vector<MethodInfo> overloads;

  // This method or its overload taking `count` arguments, or nothing.
  const MethodInfo* WithArity(size_t count) const;
};

// Bits telling which behaviour hooks a type overrides, so the frame loop skips the rest.
enum Hook : uint32_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookFixedUpdate = 4,
  kHookStart = 8,
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::unique_ptr<Entity> (*create)() = nullptr;  // nullptr for abstract types
  uint32_t hooks = 0;
  // Where the type's FixedUpdate runs in a physics step: by this number, then by creation. Types
  // state it as `static constexpr int kFixedOrder` (a subclass inherits it); 0 otherwise.
  int fixedOrder = 0;
  std::map<std::string, MethodInfo, std::less<>> methods;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // Searches this type, then its bases.
  const MethodInfo* FindMethod(std::string_view method) const;
};

template <class T>
TypeInfo& TypeOf();

// Base of everything content can name and reference: scene objects, components, assets.
class Entity {
 public:
  using Base = void;
  static constexpr const char* kTypeName = "Entity";
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity();

  virtual const TypeInfo& Type() const;
  // Every serialised field, once: loading, copies, JSON records and inspection all go through here.
  virtual void Reflect(Archive&) {}

  bool alive() const { return life_ != nullptr; }
  std::weak_ptr<Life> LifeHandle() const { return life_; }
  // How many entities have died so far: a list of callbacks looks for dead ones only when it changed.
  static uint64_t Deaths() { return deaths_.load(std::memory_order_relaxed); }

 protected:
  // Called by the owner when the entity is destroyed; references read as nothing from here on.
  void MarkDead() {
    if (life_) deaths_.fetch_add(1, std::memory_order_relaxed);
    life_.reset();
  }

 private:
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  static inline std::atomic<uint64_t> deaths_{0};
};

class Behaviour;

namespace detail {
// A hook counts as overridden when the class (or a base below Behaviour) declares its own.
#define ENGINE_HOOK_BIT(hook, bit)      \
  if constexpr (requires { &T::hook; }) \
    if constexpr (!std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>) mask |= bit;
template <class T>
uint32_t HookMaskOf() {
  uint32_t mask = 0;
  ENGINE_HOOK_BIT(Update, kHookUpdate)
  ENGINE_HOOK_BIT(LateUpdate, kHookLateUpdate)
  ENGINE_HOOK_BIT(FixedUpdate, kHookFixedUpdate)
  ENGINE_HOOK_BIT(Start, kHookStart)
  return mask;
}
#undef ENGINE_HOOK_BIT

template <class T>
TypeInfo MakeTypeInfo() {
  TypeInfo info;
  info.name = T::kTypeName;
  if constexpr (!std::is_same_v<typename T::Base, void>) info.base = &TypeOf<typename T::Base>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = []() -> std::unique_ptr<Entity> { return std::make_unique<T>(); };
  info.hooks = HookMaskOf<T>();
  if constexpr (requires { T::kFixedOrder; }) info.fixedOrder = int(T::kFixedOrder);
  return info;
}
}  // namespace detail

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = detail::MakeTypeInfo<T>();
  return info;
}

// Declares the type information of an entity class. Put it first in the class body.
#define ENGINE_TYPE(T, B)                                                           \
 public:                                                                            \
  using Base = B;                                                                   \
  static constexpr const char* kTypeName = #T;                                      \
  static ::engine::TypeInfo& StaticType() { return ::engine::TypeOf<T>(); }         \
  const ::engine::TypeInfo& Type() const override { return ::engine::TypeOf<T>(); } \
                                                                                    \
 private:

// The by-name registry content uses. Filled by explicit registration lists, one per library.
class Types {
 public:
  template <class T>
  static TypeInfo& Register() {
    TypeInfo& info = TypeOf<T>();
    Add(info);
    return info;
  }
  static const TypeInfo* Find(std::string_view name);

  // Makes a member function callable from content by name.
  template <class T, class R, class... A>
  static void Method(std::string_view name, R (T::*fn)(A...));
  template <class T, class R, class... A>
  static void Method(std::string_view name, R (T::*fn)(A...) const);

 private:
  static void Add(TypeInfo& info);
  // A method of a name already there becomes its overload, unless it takes as many parameters as one
  // of them, which it then replaces.
  static void AddMethod(TypeInfo& info, MethodInfo method);
};

// The engine's own type test for entities: follows the registered bases, so it needs no RTTI walk
// and answers as content does when it names a type.
template <class T>
T* Cast(Entity* e) {
  return e && e->Type().IsA(TypeOf<T>()) ? static_cast<T*>(e) : nullptr;
}
template <class T>
const T* Cast(const Entity* e) {
  return e && e->Type().IsA(TypeOf<T>()) ? static_cast<const T*>(e) : nullptr;
}

namespace detail {
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr ValueKind KindOf() {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_enum_v<B> || std::is_integral_v<B>)
    return ValueKind::Int;
  else if constexpr (std::is_floating_point_v<B>)
    return ValueKind::Float;
  else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
    return ValueKind::String;
  else if constexpr (std::is_pointer_v<B>)
    return ValueKind::Entity;
  else
    return ValueKind::None;
}

template <class A>
const TypeInfo* EntityTypeOf() {
  using B = Bare<A>;
  if constexpr (std::is_pointer_v<B>) {
    using P = std::remove_cv_t<std::remove_pointer_t<B>>;
    if constexpr (std::is_same_v<P, Entity>)
      return nullptr;
    else
      return &TypeOf<P>();
  } else {
    return nullptr;
  }
}

template <class A>
Bare<A> FromValue(const Value& v) {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, bool>)
    return std::get<bool>(v);
  else if constexpr (std::is_enum_v<B>)
    return static_cast<B>(std::get<int>(v));
  else if constexpr (std::is_integral_v<B>)
    return static_cast<B>(std::get<int>(v));
  else if constexpr (std::is_floating_point_v<B>)
    return static_cast<B>(std::get<float>(v));
  else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
    return std::get<std::string>(v);
  else {
    using P = std::remove_cv_t<std::remove_pointer_t<B>>;
    return Cast<P>(std::get<Ref<Entity>>(v).get());
  }
}

template <class R>
Value ToValue(R&& r) {
  using B = Bare<R>;
  if constexpr (std::is_same_v<B, bool>)
    return Value(bool(r));
  else if constexpr (std::is_enum_v<B> || std::is_integral_v<B>)
    return Value(int(r));
  else if constexpr (std::is_floating_point_v<B>)
    return Value(float(r));
  else if constexpr (std::is_same_v<B, std::string>)
    return Value(std::string(r));
  else
    return Value(Ref<Entity>(r));
}

template <class T, class Fn, class R, class... A>
MethodInfo MakeMethod(std::string_view name, Fn fn) {
  static_assert(((KindOf<A>() != ValueKind::None) && ...), "unsupported parameter kind for a bound method");
  MethodInfo m;
  m.name = std::string(name);
  m.params = {KindOf<A>()...};
  m.paramTypes = {EntityTypeOf<A>()...};
  m.result = std::is_void_v<R> ? ValueKind::None : KindOf<R>();
  m.call = [fn](Entity& target, std::span<const Value> args) -> Value {
    T& self = static_cast<T&>(target);
    return [&]<size_t... I>(std::index_sequence<I...>)->Value {
      if constexpr (std::is_void_v<R>) {
        (self.*fn)(FromValue<A>(args[I])...);
        return Value();
      } else {
        return ToValue((self.*fn)(FromValue<A>(args[I])...));
      }
    }
    (std::index_sequence_for<A...>{});
  };
  return m;
}
}  // namespace detail

template <class T, class R, class... A>
void Types::Method(std::string_view name, R (T::*fn)(A...)) {
  AddMethod(TypeOf<T>(), detail::MakeMethod<T, decltype(fn), R, A...>(name, fn));
}
template <class T, class R, class... A>
void Types::Method(std::string_view name, R (T::*fn)(A...) const) {
  AddMethod(TypeOf<T>(), detail::MakeMethod<T, decltype(fn), R, A...>(name, fn));
}

}  // namespace engine
