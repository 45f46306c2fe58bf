/*
 * Parses JSON text into a tree, then moves references, rotations and owned sub-objects between
 * that tree and live entities. Text enters through ParseJson, which bounds the nesting before
 * anything walks it recursively. A type's Reflect then pulls its fields from the tree through an
 * Archive, and the codecs for references, quaternions and owned objects end in the functions
 * below. A strict archive remembers the names that were asked for, so RejectUnknown only makes
 * sense once Reflect has run.
 */
#include "engine/data/archive.h"

#include <algorithm>

#include "engine/data/asset.h"
#include "engine/data/json_reader.h"
#include "engine/math/math3d.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// "line L, column C" of a byte offset; columns count characters, so Chinese text lines up in an editor.
std::string Position(std::string_view text, size_t offset) {
  // A fault can be reported past the last byte when the text ends too early; the clamp keeps the
  // loop inside the view.
  offset = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xc0) != 0x80) {
      // Continuation bytes are skipped, so a three-byte character moves the column by one: an
      // offset of 5 just after a brace, a quote and one such character gives column 4.
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Nesting is counted before parsing: the readers walk the tree recursively, so depth is what costs stack.
void CheckDepth(std::string_view text, std::string_view file) {
  int depth = 0;
  // Brackets inside a string are text, not nesting. The escape flag lasts one character, so an
  // escaped quote does not end the string and an escaped backslash does not hide the quote after
  // it.
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 256, the 256th open bracket passes and the 257th throws.
      if (++depth > kMaxJsonDepth)
        throw ContentError(std::string(file) + ": nesting deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels at " + Position(text, i));
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// Levenshtein distance over bytes, kept in a single row: after pass i, row[j] is the cost of
// turning the first i bytes of a into the first j bytes of b. Two swapped letters cost 2, as in
// "raduis" and "radius".
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saves the previous pass's value before it is overwritten; the next column needs it as its
      // diagonal.
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

Json ParseJson(std::string_view text, std::string_view file) {
  CheckDepth(text, file);
  // Well-formed text, nearly all of it, takes the quick reader; the library reads the rest and words its
  // faults.
  if (std::optional<Json> quick = ReadJsonQuickly(text)) return std::move(*quick);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library's own text leads with its id and a byte-based position; ours counts characters.
    std::string detail = e.what();
    if (size_t at = detail.find("column"); at != std::string::npos)
      if (size_t colon = detail.find(": ", at); colon != std::string::npos) detail = detail.substr(colon + 2);
    // The library counts bytes from 1 and Position from 0, so byte 5 becomes offset 4. A byte of 0
    // stays 0 instead of wrapping round.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    throw ContentError(std::string(file) + ": malformed JSON at " + Position(text, offset) + ": " + detail);
  } catch (const Json::exception& e) {
    // A number too large for a double; the library gives no position for it.
    std::string detail = e.what();
    if (size_t close = detail.find("] ");
        detail.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      detail = detail.substr(close + 2);
    throw ContentError(std::string(file) + ": malformed JSON: " + detail);
  }
}

const Json* Archive::Member(std::string_view name) {
  if (!in_ || !in_->is_object()) return nullptr;
  // Noted before the lookup, so an absent member still counts as declared and can be offered as a
  // suggestion by RejectUnknown.
  if (strict_) asked_.emplace_back(name);
  auto it = in_->find(name);
  // The pointer leads into the tree being read and lives no longer than it. A member that is
  // present but null gives a pointer to a null value, not nullptr.
  return it == in_->end() ? nullptr : &*it;
}

void Archive::RejectUnknown(std::initializer_list<std::string_view> meta, std::string_view typeName) const {
  if (!strict_ || !in_ || !in_->is_object()) return;
  for (auto it = in_->begin(); it != in_->end(); ++it) {
    const std::string& key = it.key();
    if (std::find(meta.begin(), meta.end(), key) != meta.end()) continue;
    if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) continue;
    std::string message = typeName.empty() ? "unknown member" : "not a member of " + std::string(typeName);
    // A near miss is most often a typing slip: name the declared field it resembles.
    const std::string* best = nullptr;
    // Starts one above the largest distance accepted: a 6-letter key takes names up to 2 edits
    // away, a 12-letter key up to 4. The strict comparison below lets the first of equally near
    // names win.
    size_t bestDistance = std::max<size_t>(2, key.size() / 3) + 1;
    for (const std::string& known : asked_)
      if (size_t d = EditDistance(key, known); d < bestDistance) {
        bestDistance = d;
        best = &known;
      }
    if (best) message += " (did you mean '" + *best + "'?)";
    // Fail throws, so only the first unknown member is reported.
    Fail(key, message);
  }
}

namespace detail {
std::string NumberText(const Json& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The library dumps a non-finite number as "null", which would mislead in a message.
    if (!std::isfinite(d)) return "a number too large to hold";
  }
  return j.dump();
}
}  // namespace detail

void PutMember(Json& object, std::string_view name, Json&& value) {
  if (object.is_null()) object = Json::object();
  Json::object_t& members = object.get_ref<Json::object_t&>();
  for (auto& member : members)
    if (member.first == name) {
      // An existing name keeps its place in the order and only its value changes.
      member.second = std::move(value);
      return;
    }
  if (members.size() == members.capacity()) {
    Json::object_t grown;
    grown.reserve(std::max<size_t>(8, members.capacity() * 2));
    // Keys are const and must be copied, but the values move. Growing invalidates pointers to
    // values already in this object.
    for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
  }
  members.emplace_back(std::string(name), std::move(value));
}

Entity* RefContext::Asset(std::string_view path, const TypeInfo* type) {
  return Assets::Get().LoadOrThrow(path, type);
}

void Codec<glm::quat>::Read(Archive& a, const Json& j, glm::quat& q, std::string_view f) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    a.Fail(f, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  float n[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < j.size(); ++i)
    n[i] = detail::RealNumber<float>(a, j[i], std::string(f) + "[" + std::to_string(i) + "]");
  if (j.size() == 4) {
    // glm's constructor takes w first, while the JSON array holds it last.
    glm::quat raw(n[3], n[0], n[1], n[2]);
    // The negated test also catches a NaN length; the second catches large components whose length
    // overflows to infinity.
    if (!(glm::length(raw) > 0.0f) || !std::isfinite(glm::length(raw)))
      a.Fail(f, "a quaternion needs a length above 0");
    q = glm::normalize(raw);
    return;
  }
  q = EulerToQuat(glm::vec3(n[0], n[1], n[2]));
}

namespace detail {

Entity* ReadRef(Archive& a, const Json& j, const TypeInfo& type, std::string_view f) {
  if (j.is_null()) return nullptr;
  RefContext* ctx = a.context();
  Entity* found = nullptr;
  // Only the members of the reference's own form: a slip like "componnt" would name the wrong target.
  auto onlyMembers = [&](std::initializer_list<std::string_view> allowed) {
    if (!a.strict()) return;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        a.Fail(f, "a reference has no member '" + it.key() + "'");
  };
  try {
    if (j.is_string()) {
      RefContext fallback;
      found = (ctx ? ctx : &fallback)->Asset(j.get<std::string>(), &type);
    } else if (j.is_object() && j.contains("asset")) {
      onlyMembers({"asset"});
      if (!j["asset"].is_string()) a.Fail(f, "\"asset\" must be a content path");
      RefContext fallback;
      found = (ctx ? ctx : &fallback)->Asset(j["asset"].get<std::string>(), &type);
    } else if (j.is_object() && (j.contains("object") || j.contains("live"))) {
      onlyMembers({"object", "live", "component", "index"});
      Object* o = nullptr;
      if (j.contains("live")) {
        if (!j["live"].is_number_integer()) a.Fail(f, "\"live\" must be an object number");
        o = World::current().FindObjectById(WholeNumber<uint64_t>(a, j["live"], std::string(f) + ".live"));
      } else {
        if (!j["object"].is_number_integer())
          a.Fail(f, "\"object\" must be the id of an object of this file");
        int id = WholeNumber<int>(a, j["object"], std::string(f) + ".object");
        // Without a context no file id can be resolved, so this form then fails.
        o = ctx ? ctx->ObjectById(id) : nullptr;
        if (!o) a.Fail(f, "no object with id " + std::to_string(id) + " in this file");
      }
      // Only a "live" number can arrive here without an object: it reads as a null reference,
      // whereas an unknown file id has already failed.
      if (!o) return nullptr;
      if (j.contains("component")) {
        if (!j["component"].is_string()) a.Fail(f, "\"component\" must be a type name");
        const TypeInfo* ct = Types::Find(j["component"].get<std::string>());
        if (!ct) a.Fail(f, "unknown component type '" + j["component"].get<std::string>() + "'");
        int index = 0;
        if (j.contains("index")) {
          if (!j["index"].is_number()) a.Fail(std::string(f) + ".index", "expected a whole number");
          index = WholeNumber<int>(a, j["index"], std::string(f) + ".index");
          if (index < 0) a.Fail(std::string(f) + ".index", "a component index counts from 0");
        }
        // The index counts only components of the named type or derived from it, because the
        // decrement runs only after IsA succeeds. Index 1 picks the second match.
        for (auto& c : o->components())
          if (c->Type().IsA(*ct) && index-- == 0) {
            found = c.get();
            break;
          }
        if (!found) a.Fail(f, "object '" + o->name + "' has no " + ct->name);
      } else if (type.IsA(Object::StaticType()) || &type == &TypeOf<Entity>()) {
        found = o;
      } else {
        // A reference typed as a component may name just its object; the first component that fits
        // is taken.
        for (auto& c : o->components())
          if (c->Type().IsA(type)) {
            found = c.get();
            break;
          }
        if (!found) a.Fail(f, "object '" + o->name + "' has no " + type.name);
      }
    } else {
      a.Fail(f, "expected a reference: null, an asset path, {\"asset\": ...} or {\"object\": id}");
    }
  } catch (const ContentError& e) {
    std::string m = e.what();
    // A message that already starts with this archive's location passes unchanged; others, such as
    // a failed asset load, gain the location and field.
    if (m.find(a.where()) == 0) throw;
    a.Fail(f, m);
  }
  // The Ref codec casts the result to its own type unchecked, so a mismatch must stop here.
  if (found && !found->Type().IsA(type))
    a.Fail(f, "refers to a " + found->Type().name + ", not a " + type.name);
  return found;
}

Json WriteRef(Archive& a, Entity* e) {
  if (!e) return nullptr;
  if (auto* asset = Cast<Asset>(e)) {
    if (!asset->path().empty()) return Json{{"asset", asset->path()}};
    return nullptr;  // a run-time copy has no path to name
  }
  const Object* o = Cast<Object>(e);
  const Component* c = Cast<Component>(e);
  if (c) o = &c->object();
  if (!o) return nullptr;
  Json j = Json::object();
  // An object the context has no file id for is named by its run-time id instead.
  if (auto id = a.context() ? a.context()->IdOf(o) : std::nullopt)
    j["object"] = *id;
  else
    j["live"] = o->id();
  if (c) {
    j["component"] = c->Type().name;
    int index = 0;
    for (auto& other : o->components()) {
      if (other.get() == c) break;
      // Counts with the same IsA test as ReadRef, so the index finds the same component again.
      // Zero is left out because the reader assumes it.
      if (other->Type().IsA(c->Type())) ++index;
    }
    if (index) j["index"] = index;
  }
  return j;
}

std::unique_ptr<Entity> ReadOwned(Archive& a, const Json& j, const TypeInfo& base, std::string_view f) {
  if (j.is_null()) return nullptr;
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    a.Fail(f, "expected {\"type\": \"ClassName\", ...}");
  std::string name = j["type"].get<std::string>();
  const TypeInfo* t = Types::Find(name);
  if (!t) a.Fail(f, "unknown type '" + name + "'");
  if (!t->IsA(base)) a.Fail(f, "'" + name + "' is not a " + base.name);
  if (!t->create) a.Fail(f, "'" + name + "' cannot be made (abstract)");
  std::unique_ptr<Entity> e = t->create();
  Archive nested = a.Nested(j, std::string(f) + "<" + name + ">");
  e->Reflect(nested);
  // Must follow Reflect, which fills the list of declared names. If either throws, the unique_ptr
  // frees the half-read entity.
  nested.RejectUnknown({"type"}, name);
  return e;
}

Json WriteOwned(Archive& a, Entity* e) {
  if (!e) return nullptr;
  Json j = Json::object();
  // Written before the fields, so the type name leads the ordered object.
  j["type"] = e->Type().name;
  Archive nested = Archive::Writer(j, a.context());
  e->Reflect(nested);
  return j;
}

}  // namespace detail
}  // namespace engine
