// JSON text of records and lists: a list is written as a bare JSON array, nothing as "null".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/archive.h"

namespace json_util_detail {
template <class T>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};
}  // namespace json_util_detail

class JsonUtil {
 public:
  // Carries a list through the record writer, which only writes objects.
  template <class T>
  struct Pack {
    T data{};
    void Reflect(engine::Archive& a) { a("data", data); }
  };

  // The compact JSON text of a record, or of a list as a bare array. A text that cannot be written
  // (a string that is not UTF-8) throws engine::ContentError.
  template <class T>
  requires(!std::is_pointer_v<T>) static std::string ToJson(const T& obj) {
    try {
      if constexpr (json_util_detail::IsList<T>::value) {
        // The pack reads {"data":[...]}: the array is what lies between the prefix and the last brace.
        constexpr std::string_view prefix = "{\"data\":";
        std::string text = engine::ToJsonText(Pack<T>{obj});
        return text.substr(prefix.size(), text.size() - prefix.size() - 1);
      } else {
        static_assert(engine::Record<T>, "JsonUtil writes records and lists");
        return engine::ToJsonText(obj);
      }
    } catch (const nlohmann::json::exception& e) {
      throw engine::ContentError(std::string("JSON text cannot be written: ") + e.what());
    }
  }
  // Nothing is the text "null".
  template <class T>
  static std::string ToJson(const T* obj) {
    return obj ? ToJson(*obj) : std::string("null");
  }
  template <class T>
  static std::string ToJson(const std::optional<T>& obj) {
    return obj ? ToJson(*obj) : std::string("null");
  }

  // Nothing for exactly "null"; a list from a bare array; a record with its absent members at their
  // defaults. Malformed text, or text of another shape, throws engine::ContentError.
  template <class T>
  static std::optional<T> FromJson(std::string_view json) {
    if (json == "null") return std::nullopt;
    if constexpr (json_util_detail::IsList<T>::value) {
      std::string wrapped = "{\"data\":" + std::string(json) + "}";
      return engine::FromJsonText<Pack<T>>(wrapped).data;
    } else {
      static_assert(engine::Record<T>, "JsonUtil reads records and lists");
      return engine::FromJsonText<T>(json);
    }
  }
};
