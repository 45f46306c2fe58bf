// Field-by-field reading and writing of entities and records as JSON.
//
// Each type lists its serialised fields once, in `Reflect(Archive&)`; the same list loads
// content, copies templates, writes compact JSON records and feeds inspection.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/datetime.h"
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
concept Record = requires(T& t, Archive& a) { t.Reflect(a); } && !std::is_base_of_v<Entity, T>;

class Archive {
 public:
  static Archive Reader(const Json& node, RefContext* ctx, std::string where) {
    Archive a;
    a.in_ = &node;
    a.ctx_ = ctx;
    a.where_ = std::move(where);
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

  // A nested archive for a member's value.
  Archive Nested(const Json& node, std::string_view field) const {
    return Reader(node, ctx_, where_ + (where_.empty() ? "" : ".") + std::string(field));
  }
  [[noreturn]] void Fail(std::string_view field, std::string_view message) const {
    throw ContentError(where_ + (where_.empty() ? "" : ", ") + "field '" + std::string(field) + "': " +
                       std::string(message));
  }

 private:
  Archive() = default;
  const Json* in_ = nullptr;
  Json* out_ = nullptr;
  RefContext* ctx_ = nullptr;
  std::string where_;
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

// A whole number T can hold: converting any other double to T is undefined.
template <class T>
bool InWholeRange(double d) {
  return d >= double(std::numeric_limits<T>::min()) && d < double(std::numeric_limits<T>::max()) + 1.0 &&
         d == std::trunc(d);
}

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    if (j.is_number_integer()) {
      v = j.get<T>();
    } else if (j.is_number_float() && InWholeRange<T>(j.get<double>())) {
      v = static_cast<T>(j.get<double>());
    } else {
      a.Fail(f, "expected a whole number");
    }
  }
  static Json Write(Archive&, const T& v) { return v; }
};

template <class T>
  requires std::is_enum_v<T>
struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    if (!j.is_number_integer()) a.Fail(f, "expected the number of an enumeration value");
    v = static_cast<T>(j.get<int>());
  }
  static Json Write(Archive&, const T& v) { return static_cast<int>(v); }
};

template <class T>
  requires std::is_floating_point_v<T>
struct Codec<T> {
  static void Read(Archive& a, const Json& j, T& v, std::string_view f) {
    if (!j.is_number()) a.Fail(f, "expected a number");
    v = j.get<T>();
  }
  static Json Write(Archive&, const T& v) {
    if constexpr (std::is_same_v<T, float>) return FloatJson(v);
    else return v;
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
    if (!j.is_array() || j.size() != size_t(N)) a.Fail(f, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[size_t(i)].is_number()) a.Fail(f, "expected numbers");
      v[i] = j[size_t(i)].template get<float>();
    }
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
template <Record T>
T FromJsonText(std::string_view text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw ContentError("malformed JSON text");
  T record{};
  Archive a = Archive::Reader(j, nullptr, "");
  if (!j.is_object()) a.Fail("(record)", "expected a JSON object");
  record.Reflect(a);
  return record;
}

}  // namespace engine
