// Field-by-field reading and writing of entities and records as JSON.
//
// Each type lists its serialised fields once, in `Reflect(Archive&)`; the same list loads
// content, copies templates, writes compact JSON records and feeds inspection.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "engine/core/type.h"

namespace engine {

using Json = nlohmann::ordered_json;
class Object;

// Bad content: the message names the file, the object and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references while content is read, and names them while it is written.
class RefContext {
 public:
  virtual ~RefContext() = default;
  // An object of the file being read, by its id in that file.
  virtual Object* ObjectById(int /*id*/) { return nullptr; }
  // The id the file being written gives an object, when it writes that object too.
  virtual std::optional<int> IdOf(const Object* /*o*/) { return std::nullopt; }
  // A designer asset by its content path (the default loads it through the world's assets).
  virtual Entity* Asset(std::string_view path, const TypeInfo* type);
};

// Records: plain structs with a `void Reflect(Archive&)` member that are not entities.
template <class T>
concept Record = requires(T& t, Archive& a) {
  t.Reflect(a);
}
&&!std::is_base_of_v<Entity, T>;

// Parses the text of a content file. Malformed text and nesting deeper than kMaxJsonDepth throw
// ContentError naming `file` with the line and column; no exception of the JSON library escapes.
inline constexpr int kMaxJsonDepth = 256;
Json ParseJson(std::string_view text, std::string_view file);

class Archive {
 public:
  // Copies and saves read leniently: a member the type does not declare is passed over.
  static Archive Reader(const Json& node, RefContext* ctx, std::string where) {
    Archive a;
    a.in_ = &node;
    a.ctx_ = ctx;
    a.where_ = std::move(where);
    return a;
  }
  // Authored content reads strictly: callers finish each object with RejectUnknown.
  static Archive ContentReader(const Json& node, RefContext* ctx, std::string where) {
    Archive a = Reader(node, ctx, std::move(where));
    a.strict_ = true;
    return a;
  }
  static Archive Writer(Json& node, RefContext* ctx = nullptr) {
    Archive a;
    a.out_ = &node;
    a.ctx_ = ctx;
    return a;
  }

  bool reading() const { return in_ != nullptr; }
  RefContext* context() const { return ctx_; }
  const std::string& where() const { return where_; }
  const Json* input() const { return in_; }
  Json* output() const { return out_; }

  template <class T>
  void operator()(const char* name, T& field);

  bool strict() const { return strict_; }

  // A nested archive for a member's value; it reads as strictly as this one.
  Archive Nested(const Json& node, std::string_view field) const {
    Archive a = Reader(node, ctx_, where_ + (where_.empty() ? "" : ".") + std::string(field));
    a.strict_ = strict_;
    return a;
  }
  // The raw value of a member read by hand (nothing when absent); it counts as declared.
  const Json* Member(std::string_view name);
  // In a strict archive, fails on the first member of the object that no field read asked for,
  // other than the format's own `meta` members ("type", "id"...).
  void RejectUnknown(std::initializer_list<std::string_view> meta = {}, std::string_view typeName = {}) const;
  [[noreturn]] void Fail(std::string_view field, std::string_view message) const {
    throw ContentError(where_ + (where_.empty() ? "" : ", ") + "field '" + std::string(field) +
                       "': " + std::string(message));
  }

 private:
  Archive() = default;
  const Json* in_ = nullptr;
  Json* out_ = nullptr;
  RefContext* ctx_ = nullptr;
  std::string where_;
  bool strict_ = false;
  std::vector<std::string> asked_;  // the field names Reflect asked for, present or not
};

// Floats are written in their shortest round-trip form, whatever the locale.
inline Json FloatJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return Json(d);
}

template <class T>
struct Codec;  // Read(Archive&, const Json&, T&, field) and Write(Archive&, const T&) -> Json

// Sets a member of a JSON object. An ordered object's members have const keys, so a plain growth of
// its list copies every value already in it; this moves them instead, keeping big records linear.
void PutMember(Json& object, std::string_view name, Json&& value);

template <class T>
void Archive::operator()(const char* name, T& field) {
  if (in_) {
    if (!in_->is_object()) Fail(name, "expected an object holding the field");
    if (strict_) asked_.emplace_back(name);
    auto it = in_->find(name);
    if (it == in_->end()) return;  // absent: the default stays
    Codec<T>::Read(*this, *it, field, name);
  } else {
    PutMember(*out_, name, Codec<T>::Write(*this, field));
  }
}

template <>
struct Codec<bool> {
  static void Read(Archive& a, const Json& j, bool& v, std::string_view f) {
    if (!j.is_boolean()) a.Fail(f, "expected true or false");
    v = j.get<bool>();
  }
  static Json Write(Archive&, const bool& v) { return v; }
};

namespace detail {
std::string NumberText(const Json& j);

// A whole number that fits T, or a failure naming the field: a number out of T's range never wraps.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) T
    WholeNumber(const Archive& a, const Json& j, std::string_view f) {
  using L = std::numeric_limits<T>;
  auto outOfRange = [&]() {
    a.Fail(f, NumberText(j) + " is out of range for this field (" + std::to_string(L::min()) + " to " +
                  std::to_string(L::max()) + ")");
  };
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(L::max())) outOfRange();
    return static_cast<T>(u);
  }
  if (j.is_number_integer()) {
    int64_t s = j.get<int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max())) outOfRange();
    } else {
      if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max())) outOfRange();
    }
    return static_cast<T>(s);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) a.Fail(f, "expected a whole number, not " + NumberText(j));
    // Bounds as powers of two are exact in a double, so the test is exact too.
    double high = std::ldexp(1.0, L::digits);
    double low = std::is_signed_v<T> ? -high : 0.0;
    if (d < low || d >= high) outOfRange();
    return static_cast<T>(d);
  }
  a.Fail(f, "expected a whole number");
}

// A number that a T holds without overflow (JSON text like 1e400 reads as infinite).
template <class T>
requires std::is_floating_point_v<T> T RealNumber(const Archive& a, const Json& j, std::string_view f) {
  if (!j.is_number()) a.Fail(f, "expected a number");
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    a.Fail(f, NumberText(j) + " is out of range for this field");
  return static_cast<T>(d);
}
}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    v = detail::WholeNumber<T>(a, j, f);
  }
  static Json Write(Archive&, const T& v) { return v; }
};

// An enumeration read from JSON takes only the values declared beside it with ENGINE_ENUM_VALUES; an
// enumeration without that declaration does not compile as a field.
template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires(E e) {
  { ContentEnumValues(e) } -> std::same_as<std::span<const E>>;
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
  static_assert(DeclaredEnum<T>, "declare the enumeration's values with ENGINE_ENUM_VALUES beside it");
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    if (!j.is_number()) a.Fail(f, "expected the number of an enumeration value");
    long long n = detail::WholeNumber<long long>(a, j, f);
    std::string allowed;
    for (T value : ContentEnumValues(T{})) {
      if (static_cast<long long>(value) == n) {
        v = value;
        return;
      }
      allowed += (allowed.empty() ? "" : ", ") + std::to_string(static_cast<long long>(value));
    }
    a.Fail(f, std::to_string(n) + " is not a value of this enumeration (" + allowed + ")");
  }
  static Json Write(Archive&, const T& v) { return static_cast<long long>(v); }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    v = detail::RealNumber<T>(a, j, f);
  }
  static Json Write(Archive&, const T& v) {
    if constexpr (std::is_same_v<T, float>)
      return FloatJson(v);
    else
      return v;
  }
};

template <>
struct Codec<std::string> {
  static void Read(Archive& a, const Json& j, std::string& v, std::string_view f) {
    if (!j.is_string()) a.Fail(f, "expected a text");
    v = j.get<std::string>();
  }
  static Json Write(Archive&, const std::string& v) { return v; }
};

template <int N, glm::qualifier Q>
struct Codec<glm::vec<N, float, Q>> {
  using V = glm::vec<N, float, Q>;
  static void Read(Archive& a, const Json& j, V& v, std::string_view f) {
    if (!j.is_array() || j.size() != size_t(N))
      a.Fail(f, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
      v[i] = detail::RealNumber<float>(a, j[size_t(i)], std::string(f) + "[" + std::to_string(i) + "]");
  }
  static Json Write(Archive&, const V& v) {
    Json j = Json::array();
    for (int i = 0; i < N; ++i) j.push_back(FloatJson(v[i]));
    return j;
  }
};

// Rotations are authored as Euler angles in degrees ([x, y, z]) or as a quaternion ([x, y, z, w]).
template <>
struct Codec<glm::quat> {
  static void Read(Archive& a, const Json& j, glm::quat& q, std::string_view f);
  static Json Write(Archive&, const glm::quat& q) {
    return Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
  }
};

// Dates as the stored text "MM/dd/yyyy HH:mm:ss".
template <>
struct Codec<DateTime> {
  static void Read(Archive& a, const Json& j, DateTime& v, std::string_view f) {
    auto d = j.is_string() ? DateTime::Parse(j.get<std::string>()) : std::nullopt;
    if (!d) a.Fail(f, "expected a date \"MM/dd/yyyy HH:mm:ss\"");
    v = *d;
  }
  static Json Write(Archive&, const DateTime& v) { return v.Format(); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(Archive& a, const Json& j, std::vector<T>& v, std::string_view f) {
    if (!j.is_array()) a.Fail(f, "expected a list");
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      T item{};
      Codec<T>::Read(a, j[i], item, std::string(f) + "[" + std::to_string(i) + "]");
      out.push_back(std::move(item));
    }
    v = std::move(out);
  }
  static Json Write(Archive& a, const std::vector<T>& v) {
    Json j = Json::array();
    for (const T& item : v) j.push_back(Codec<T>::Write(a, item));
    return j;
  }
};

template <Record T>
struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    if (!j.is_object()) a.Fail(f, "expected a record");
    Archive nested = a.Nested(j, f);
    v.Reflect(nested);
    nested.RejectUnknown();
  }
  static Json Write(Archive& a, const T& v) {
    Json j = Json::object();
    Archive nested = Archive::Writer(j, a.context());
    const_cast<T&>(v).Reflect(nested);
    return j;
  }
};

// Raw JSON members (a template's stored tree, free-form data).
template <>
struct Codec<Json> {
  static void Read(Archive&, const Json& j, Json& v, std::string_view) { v = j; }
  static Json Write(Archive&, const Json& v) { return v; }
};

// References to objects, components and assets.
namespace detail {
Entity* ReadRef(Archive& a, const Json& j, const TypeInfo& type, std::string_view f);
Json WriteRef(Archive& a, Entity* e);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
  static void Read(Archive& a, const Json& j, Ref<T>& v, std::string_view f) {
    Entity* e = detail::ReadRef(a, j, TypeOf<T>(), f);
    v = Ref<T>(static_cast<T*>(e));
  }
  static Json Write(Archive& a, const Ref<T>& v) { return detail::WriteRef(a, v.get()); }
};

// Owned polymorphic sub-objects: {"type": "ClassName", ...fields}.
namespace detail {
std::unique_ptr<Entity> ReadOwned(Archive& a, const Json& j, const TypeInfo& base, std::string_view f);
Json WriteOwned(Archive& a, Entity* e);
}  // namespace detail

template <class T>
requires std::is_base_of_v<Entity, T>
struct Codec<std::unique_ptr<T>> {
  static void Read(Archive& a, const Json& j, std::unique_ptr<T>& v, std::string_view f) {
    v.reset(static_cast<T*>(detail::ReadOwned(a, j, TypeOf<T>(), f).release()));
  }
  static Json Write(Archive& a, const std::unique_ptr<T>& v) { return detail::WriteOwned(a, v.get()); }
};

// The compact JSON text of a record, fields in declaration order.
template <Record T>
std::string ToJsonText(const T& record) {
  Json j = Json::object();
  Archive a = Archive::Writer(j);
  const_cast<T&>(record).Reflect(a);
  return j.dump();
}

// Parses a record; members absent from the text keep their defaults. Throws ContentError on bad text.
// `where` names the text in messages; a `strict` read also refuses members the record does not declare.
template <Record T>
T FromJsonText(std::string_view text, std::string where = "JSON text", bool strict = false) {
  Json j = ParseJson(text, where);
  T record{};
  Archive a = strict ? Archive::ContentReader(j, nullptr, where) : Archive::Reader(j, nullptr, where);
  if (!j.is_object()) a.Fail("(record)", "expected a JSON object");
  try {
    record.Reflect(a);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(where + ": " + e.what());
  }
  a.RejectUnknown();
  return record;
}

}  // namespace engine
