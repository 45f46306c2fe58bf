// Base of the save helpers: saves and loads typed values under string keys.
#pragma once

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/log.h"
#include "engine/data/archive.h"

// A record or a list on its way to a store: its JSON and the tag naming its type ("Progress", "Ending[]").
struct SavedStructure {
  std::string tag;
  engine::Json json;
};

// The kinds a helper can be asked for; the order is that of StoredValue's alternatives.
enum class SaveKind : size_t { Int, Float, Bool, String, Date, Structure };
using StoredValue = std::variant<int32_t, float, bool, std::string, engine::DateTime, SavedStructure>;

namespace save_detail {

template <class T>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};

template <class T>
std::string TypeName() {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

// Integers are stored as 32-bit; wider ones would be cut, so they are refused when compiled.
template <class T>
constexpr SaveKind KindOf() {
  using B = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<B, bool>) {
    return SaveKind::Bool;
  } else if constexpr (std::is_integral_v<B> || std::is_enum_v<B>) {
    static_assert(sizeof(B) < 4 || (sizeof(B) == 4 && (std::is_enum_v<B> || std::is_signed_v<B>)),
                  "saved integers are 32-bit signed");
    return SaveKind::Int;
  } else if constexpr (std::is_floating_point_v<B>) {
    static_assert(std::is_same_v<B, float>, "saved numbers with a fraction are 32-bit floats");
    return SaveKind::Float;
  } else if constexpr (std::is_convertible_v<const B&, std::string_view>) {
    return SaveKind::String;
  } else if constexpr (std::is_same_v<B, engine::DateTime>) {
    return SaveKind::Date;
  } else {
    static_assert(engine::Record<B> || IsList<B>::value,
                  "a saved value is an int, float, bool, string, date, record or list");
    return SaveKind::Structure;
  }
}

template <class T>
std::string TagOf() {
  if constexpr (IsList<T>::value)
    return TypeName<typename T::value_type>() + "[]";
  else
    return TypeName<T>();
}

template <class T>
StoredValue ToStored(const T& value) {
  constexpr SaveKind kind = KindOf<T>();
  if constexpr (kind == SaveKind::Bool)
    return StoredValue(std::in_place_index<size_t(SaveKind::Bool)>, value);
  else if constexpr (kind == SaveKind::Int)
    return StoredValue(std::in_place_index<size_t(SaveKind::Int)>, int32_t(value));
  else if constexpr (kind == SaveKind::Float)
    return StoredValue(std::in_place_index<size_t(SaveKind::Float)>, value);
  else if constexpr (kind == SaveKind::String)
    return StoredValue(std::in_place_index<size_t(SaveKind::String)>, std::string(std::string_view(value)));
  else if constexpr (kind == SaveKind::Date)
    return StoredValue(std::in_place_index<size_t(SaveKind::Date)>, value);
  else {
    engine::Json scratch;
    engine::Archive a = engine::Archive::Writer(scratch);
    return StoredValue(std::in_place_index<size_t(SaveKind::Structure)>,
                       SavedStructure{TagOf<T>(), engine::Codec<T>::Write(a, value)});
  }
}

// A stored value as T; a record or list that does not read as T logs and gives the default.
template <class T>
T FromStored(std::string_view key, const StoredValue& v) {
  constexpr SaveKind kind = KindOf<T>();
  if constexpr (kind == SaveKind::Int)
    return T(std::get<size_t(SaveKind::Int)>(v));
  else if constexpr (kind == SaveKind::Structure) {
    const SavedStructure& s = std::get<size_t(SaveKind::Structure)>(v);
    T out{};
    try {
      engine::Archive a = engine::Archive::Reader(s.json, nullptr, "save key '" + std::string(key) + "'");
      engine::Codec<T>::Read(a, s.json, out, "value");
    } catch (const engine::ContentError& e) {
      engine::LogWarning(std::string("save: ") + e.what() + "; read as absent");
      return T{};
    }
    return out;
  } else {
    return std::get<size_t(kind)>(v);
  }
}

}  // namespace save_detail

class SaveHelperBase : public engine::Entity {
  ENGINE_TYPE(SaveHelperBase, engine::Entity)
 public:
  // Stores `value` under `key`; false (logged) when it was not stored.
  template <class T>
  bool Save(std::string_view key, const T& value) {
    return Store(key, save_detail::ToStored(value));
  }
  // The value under `key` as T; the default of T when absent, or stored as another type (logged).
  template <class T>
  T Load(std::string_view key) {
    static_assert(!std::is_same_v<T, std::string_view> && !std::is_pointer_v<T>, "load text as std::string");
    std::optional<StoredValue> v =
        Fetch(key, save_detail::KindOf<T>(),
              save_detail::KindOf<T>() == SaveKind::Structure ? save_detail::TagOf<T>() : "");
    if (!v || v->index() != size_t(save_detail::KindOf<T>())) return T{};
    return save_detail::FromStored<T>(key, *v);
  }
  virtual bool HasKey(std::string_view key) = 0;
  // True only when the key existed.
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

 protected:
  virtual bool Store(std::string_view key, const StoredValue& value) = 0;
  // Nothing when absent or unreadable as `kind` (and, for records and lists, as `tag`).
  virtual std::optional<StoredValue> Fetch(std::string_view key, SaveKind kind, const std::string& tag) = 0;
};
