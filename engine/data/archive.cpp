/*
 * Converts entity references, owned entities and rotations between JSON and memory. ReadRef and
 * WriteRef deal with entities that live elsewhere, named by asset path, file object id or live
 * object number; ReadOwned and WriteOwned store the whole entity under its type name. The
 * archive's RefContext links objects with file ids in both directions. The code after a Fail call
 * relies on it not returning.
 */
#include "engine/data/archive.h"

#include <algorithm>

#include "engine/data/asset.h"
#include "engine/scene/world.h"

namespace engine {

// An existing member is overwritten in its place and a new one goes to the end, so member order is
// kept. The search is linear.
void PutMember(Json& object, std::string_view name, Json&& value) {
  if (object.is_null()) object = Json::object();
  Json::object_t& members = object.get_ref<Json::object_t&>();
  for (auto& member : members)
    if (member.first == name) {
      member.second = std::move(value);
      return;
    }
  // Growing by hand moves the values into the new storage and copies just the keys. Capacity 0
  // becomes 8, and 8 becomes 16.
  if (members.size() == members.capacity()) {
    Json::object_t grown;
    grown.reserve(std::max<size_t>(8, members.capacity() * 2));
    for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
  }
  members.emplace_back(std::string(name), std::move(value));
}

Entity* RefContext::Asset(std::string_view path, const TypeInfo* type) {
  return Assets::Get().LoadOrThrow(path, type);
}

void Codec<glm::quat>::Read(Archive& a, const Json& j, glm::quat& q, std::string_view f) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) a.Fail(f, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  for (auto& n : j)
    if (!n.is_number()) a.Fail(f, "expected numbers");
  if (j.size() == 4) {
    // The glm constructor takes w first while the JSON stores it last, hence j[3] in front.
    q = glm::normalize(glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
    return;
  }
  glm::vec3 r = glm::radians(glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
  // The rightmost factor acts first: z, then x, then y. [0, 90, 0] is a quarter turn about y that
  // takes +z to +x.
  q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
      glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace detail {

Entity* ReadRef(Archive& a, const Json& j, const TypeInfo& type, std::string_view f) {
  if (j.is_null()) return nullptr;
  RefContext* ctx = a.context();
  Entity* found = nullptr;
  try {
    if (j.is_string()) {
      // Without a context, a default one loads the asset through Assets.
      RefContext fallback;
      found = (ctx ? ctx : &fallback)->Asset(j.get<std::string>(), &type);
    } else if (j.is_object() && j.contains("asset")) {
      if (!j["asset"].is_string()) a.Fail(f, "\"asset\" must be a content path");
      RefContext fallback;
      found = (ctx ? ctx : &fallback)->Asset(j["asset"].get<std::string>(), &type);
    } else if (j.is_object() && (j.contains("object") || j.contains("live"))) {
      Object* o = nullptr;
      if (j.contains("live")) {
        if (!j["live"].is_number_integer()) a.Fail(f, "\"live\" must be an object number");
        o = World::current().FindObjectById(j["live"].get<uint64_t>());
      } else {
        if (!j["object"].is_number_integer()) a.Fail(f, "\"object\" must be the id of an object of this file");
        o = ctx ? ctx->ObjectById(j["object"].get<int>()) : nullptr;
        if (!o) a.Fail(f, "no object with id " + std::to_string(j["object"].get<int>()) + " in this file");
      }
      // Only an unknown live number arrives here as null, and it reads as no reference; an unknown
      // file id has already failed.
      if (!o) return nullptr;
      if (j.contains("component")) {
        if (!j["component"].is_string()) a.Fail(f, "\"component\" must be a type name");
        const TypeInfo* ct = Types::Find(j["component"].get<std::string>());
        if (!ct) a.Fail(f, "unknown component type '" + j["component"].get<std::string>() + "'");
        // Counts matching components from 0: with index 1 the first match lowers it to 0 and the
        // second is taken. The type test runs first, so other components do not count.
        int index = j.value("index", 0);
        for (auto& c : o->components())
          if (c->Type().IsA(*ct) && index-- == 0) {
            found = c.get();
            break;
          }
        if (!found) a.Fail(f, "object '" + o->name + "' has no " + ct->name);
      } else if (type.IsA(Object::StaticType()) || &type == &TypeOf<Entity>()) {
        found = o;
      } else {
        // With no component named, the first one that fits the wanted type is taken.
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
    // A message that already begins with this archive's position goes on unchanged; another, such
    // as one from an asset load, is raised again with the field name.
    if (m.find(a.where()) == 0) throw;
    a.Fail(f, m);
  }
  // An explicitly named component can be of a type that does not fit the field, so the result is
  // checked once more.
  if (found && !found->Type().IsA(type)) a.Fail(f, "refers to a " + found->Type().name + ", not a " + type.name);
  return found;
}

Json WriteRef(Archive& a, Entity* e) {
  if (!e) return nullptr;
  if (auto* asset = dynamic_cast<engine::Asset*>(e)) {
    if (!asset->path().empty()) return Json{{"asset", asset->path()}};
    return nullptr;  // a run-time copy has no path to name
  }
  const Object* o = dynamic_cast<const Object*>(e);
  const Component* c = dynamic_cast<const Component*>(e);
  // A component is written as its owning object plus its type name, so the id lookup below needs
  // the owner.
  if (c) o = &c->object();
  if (!o) return nullptr;
  Json j = Json::object();
  if (auto id = a.context() ? a.context()->IdOf(o) : std::nullopt)
    j["object"] = *id;
  else
    j["live"] = o->id();
  if (c) {
    j["component"] = c->Type().name;
    // Counts earlier components with the same IsA test as ReadRef, so derived types count too.
    // Index 0 is left out because ReadRef assumes it.
    int index = 0;
    for (auto& other : o->components()) {
      if (other.get() == c) break;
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
  // The nested name has the form field<Type>, which tells errors inside the owned entity apart
  // from those of its parent.
  Archive nested = a.Nested(j, std::string(f) + "<" + name + ">");
  e->Reflect(nested);
  return e;
}

Json WriteOwned(Archive& a, Entity* e) {
  if (!e) return nullptr;
  Json j = Json::object();
  j["type"] = e->Type().name;
  // Passing the context on lets references inside the owned entity find the same file ids.
  Archive nested = Archive::Writer(j, a.context());
  e->Reflect(nested);
  return j;
}

}  // namespace detail
}  // namespace engine
