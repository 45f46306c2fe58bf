/*
 * Turns JSON object lists into live object trees and back. CreateTree makes the objects and
 * components and queues each component's JSON; LoadTrees reads the queued fields once the file's
 * ids are known, and activates the roots last. A template placed in a tree goes through creation
 * and field reading on its own, with its own ids, before the outer load continues. Content checks
 * take the same path without activation, and copying a live object saves it to JSON and loads
 * that. Queued entries point into the source JSON, which must stay alive and unchanged until the
 * load returns.
 */
#include "engine/data/scene_file.h"

#include <map>
#include <span>

#include "engine/core/log.h"
#include "engine/core/report.h"

namespace engine {

namespace {

// Ids are private to one context, so a template's id 1 and the scene's id 1 can name different
// objects. An id that was not registered gives null.
class LoadContext final : public RefContext {
 public:
  std::map<int, Object*> ids;
  Object* ObjectById(int id) override {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
  }
};

// The reverse map, filled by NumberTree before anything is written. An object outside the saved
// tree has no entry and so no id.
class SaveContext final : public RefContext {
 public:
  std::map<const Object*, int> ids;
  std::optional<int> IdOf(const Object* o) override {
    auto it = ids.find(o);
    if (it == ids.end()) return std::nullopt;
    return it->second;
  }
};

// A component whose fields wait until the objects exist. `json` is borrowed from the source tree,
// and `where` is the prefix for error messages.
struct PendingFields {
  Component* component;
  const Json* json;
  std::string where;
};

// Gives for example "scenes/cave.json: object 'Torch' (id 7)". It runs before the id is checked,
// so an id that is not a whole number is left out here and reported later.
std::string Describe(const std::string& file, const Object& o, const Json& j) {
  std::string s = file + ": object '" + o.name + "'";
  if (auto id = j.find("id"); id != j.end() && id->is_number_integer()) s += " (id " + id->dump() + ")";
  return s;
}

// Content is read strictly; a copy of a live tree reads back what the game itself wrote.
Archive ReaderFor(bool strict, const Json& j, RefContext* ctx, std::string where) {
  return strict ? Archive::ContentReader(j, ctx, std::move(where))
                : Archive::Reader(j, ctx, std::move(where));
}

Object* CreateTree(World& world, const Json& j, Object* parent, Scene* scene, const std::string& file,
                   bool strict, LoadContext& ctx, std::vector<PendingFields>& pending,
                   std::vector<Object*>& created);

// An object placed from a template: the template's tree, read with its own ids, then the place's
// name, tag, layer, activity and pose over it. The scene's own references reach its root by the place's id.
Object* CreateFromTemplate(World& world, const Json& j, Object* parent, Scene* scene, const std::string& file,
                           bool strict, LoadContext& ctx, std::vector<Object*>& created) {
  // `j` is const, and the library's const operator[] needs the key to exist; CreateTree has
  // checked that with contains.
  const Json& path = j["template"];
  if (!path.is_string()) throw ContentError(file + ": an object's \"template\" must be a content path");
  const std::string where = file + ": object from template '" + path.get<std::string>() + "'";
  Template* t = nullptr;
  try {
    t = static_cast<Template*>(Assets::Get().LoadOrThrow(path.get<std::string>(), &Template::StaticType()));
  } catch (const ContentError& e) {
    // Only a failure to load the template gets the place's prefix. Errors inside its tree name the
    // template's own file.
    throw ContentError(where + ": " + e.what());
  }
  if (!t) throw ContentError(where + ": no such template");
  // A template that places itself would never end.
  static thread_local int depth = 0;
  // The depth is tested before this level is added: seventeen nested templates pass and the
  // eighteenth throws.
  if (depth > 16) throw ContentError(where + ": templates placed inside each other too deeply");
  // The destructor lowers the count on a throw too, so a failed load does not use up depth for
  // later ones on this thread.
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } guard;
  LoadContext inner;
  std::vector<PendingFields> pending;
  std::string templateFile = t->path().empty() ? t->name : t->path() + ".json";
  // Template content is read strictly even when the outer load is not, and its ids go to `inner`,
  // where they cannot collide with the ids of the file that places it.
  Object* o = CreateTree(world, t->root, parent, scene, templateFile, true, inner, pending, created);
  // These fields are read here and not queued with the outer ones, because their references must
  // resolve against `inner`, which ends with this call.
  for (auto& p : pending) {
    Archive a = ReaderFor(true, *p.json, &inner, p.where);
    p.component->Reflect(a);
    a.RejectUnknown({"type", "enabled"}, p.component->Type().name);
  }
  Archive a = ReaderFor(strict, j, &ctx, where);
  if (j.contains("id")) {
    int id = detail::WholeNumber<int>(a, j["id"], "id");
    // The place's id leads to the template's root. The objects below it are not entered in the
    // outer context, so the placing file cannot refer to them by id.
    if (!ctx.ids.emplace(id, o).second)
      a.Fail("id", "the id " + std::to_string(id) + " is used twice in this file");
  }
  a("name", o->name);
  a("tag", o->tag);
  a("layer", o->layer);
  bool active = o->activeSelf();
  a("active", active);
  if (!active) o->SetActive(false);
  Transform& tr = o->transform();
  a("position", tr.localPosition);
  a("rotation", tr.localRotation);
  a("scale", tr.localScale);
  // Only members read outside the archive's field calls need listing. "name" goes through the
  // archive here, unlike in CreateTree, where it is in the list.
  a.RejectUnknown({"id", "template"}, "an object from a template");
  return o;
}

Object* CreateTree(World& world, const Json& j, Object* parent, Scene* scene, const std::string& file,
                   bool strict, LoadContext& ctx, std::vector<PendingFields>& pending,
                   std::vector<Object*>& created) {
  if (!j.is_object()) throw ContentError(file + ": an object must be a JSON object");
  if (j.contains("template")) return CreateFromTemplate(world, j, parent, scene, file, strict, ctx, created);
  std::string name = "GameObject";
  if (j.contains("name")) {
    if (!j["name"].is_string()) throw ContentError(file + ": an object's \"name\" must be a text");
    name = j["name"].get<std::string>();
  }
  // Made inactive because its components have no field values yet; LoadTrees activates the root
  // after the second phase.
  Object* o = world.CreateObjectInactive(name, parent, scene);
  created.push_back(o);
  std::string where = Describe(file, *o, j);

  Archive a = ReaderFor(strict, j, &ctx, where);
  if (j.contains("id")) {
    if (!j["id"].is_number_integer()) a.Fail("id", "expected a whole number");
    int id = detail::WholeNumber<int>(a, j["id"], "id");
    // emplace keeps the first holder of an id and reports false for the second, so a duplicate is
    // an error and does not silently redirect references.
    if (!ctx.ids.emplace(id, o).second)
      a.Fail("id", "the id " + std::to_string(id) + " is used twice in this file");
  }
  a("tag", o->tag);
  a("layer", o->layer);
  bool active = true;
  a("active", active);
  if (!active) o->SetActive(false);
  Transform& t = o->transform();
  a("position", t.localPosition);
  a("rotation", t.localRotation);
  a("scale", t.localScale);

  if (j.contains("components")) {
    const Json& list = j["components"];
    if (!list.is_array()) a.Fail("components", "expected a list");
    for (const Json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        a.Fail("components", "each component needs a \"type\" naming its class");
      std::string tname = cj["type"].get<std::string>();
      const TypeInfo* type = Types::Find(tname);
      if (!type) a.Fail("components", "unknown component type '" + tname + "'");
      // The name must belong to a component class that also has a create function; a registered
      // type of another kind, or one without it, is refused.
      if (!type->IsA(Component::StaticType()) || !type->create)
        a.Fail("components", "'" + tname + "' is not a component that can be made");
      Component* c = o->AddComponent(*type);
      std::string cwhere = where + ", component " + tname;
      if (cj.contains("enabled")) {
        if (!cj["enabled"].is_boolean())
          throw ContentError(cwhere + ", field 'enabled': expected true or false");
        c->SetEnabled(cj["enabled"].get<bool>());
      }
      // The fields may name an object further down the file, so only the address of the JSON is
      // kept for now.
      pending.push_back({c, &cj, cwhere});
    }
  }
  if (j.contains("children")) {
    const Json& kids = j["children"];
    if (!kids.is_array()) a.Fail("children", "expected a list");
    // Children share the context and the queue, so ids are unique across the whole file, not per
    // tree.
    for (const Json& k : kids) CreateTree(world, k, o, scene, file, strict, ctx, pending, created);
  }
  a.RejectUnknown({"id", "name", "components", "children"}, "an object");
  return o;
}

// Needs NumberTree to have run over the same tree with the same context: `at` throws for an object
// without a number. Both walks skip children that are no longer alive, so they meet the same
// objects.
void WriteTree(Object& o, SaveContext& ctx, Json& out) {
  Json j = Json::object();
  j["id"] = ctx.ids.at(&o);
  j["name"] = o.name;
  j["tag"] = o.tag;
  j["layer"] = o.layer;
  j["active"] = o.activeSelf();
  Archive a = Archive::Writer(j, &ctx);
  Transform& t = o.transform();
  a("position", t.localPosition);
  a("rotation", t.localRotation);
  a("scale", t.localScale);
  Json comps = Json::array();
  for (auto& c : o.components()) {
    if (!c->alive()) continue;
    Json cj = Json::object();
    cj["type"] = c->Type().name;
    cj["enabled"] = c->enabled();
    Archive ca = Archive::Writer(cj, &ctx);
    c->Reflect(ca);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json kids = Json::array();
  for (auto& k : o.children())
    if (k->alive()) WriteTree(*k, ctx, kids.emplace_back());
  // The recursive calls have filled the slots that emplace_back made in `kids`; each slot was
  // finished before the next was added, so no reference into the growing array was held across its
  // growth.
  j["children"] = std::move(kids);
  out = std::move(j);
}

// Numbers parents before children, from 1: a root with children A and B, where A has a child C,
// gives root 1, A 2, C 3, B 4.
void NumberTree(Object& o, SaveContext& ctx) {
  int id = int(ctx.ids.size()) + 1;
  ctx.ids[&o] = id;
  for (auto& k : o.children())
    if (k->alive()) NumberTree(*k, ctx);
}

// Creates the trees, reads every component's fields once all objects exist (references by id point
// forwards too), then activates them unless `activate` is false (a content check runs no hooks).
std::vector<Object*> LoadTrees(World& world, std::span<const Json* const> trees, Scene* scene, Object* parent,
                               const std::string& file, const char* rootSuffix, bool strict, bool activate) {
  LoadContext ctx;
  std::vector<PendingFields> pending;
  std::vector<Object*> created, roots;
  try {
    // The inner try rewords the JSON library's exceptions as ContentError with the file's name, so
    // callers have one kind of content failure to handle. The outer one then sees either kind of
    // throw and passes it on.
    try {
      for (const Json* j : trees)
        roots.push_back(CreateTree(world, *j, parent, scene, file, strict, ctx, pending, created));
      // Starts after the last tree is created, so a component in the first tree can refer to an
      // object in the third.
      for (auto& p : pending) {
        Archive a = ReaderFor(strict, *p.json, &ctx, p.where);
        p.component->Reflect(a);
        a.RejectUnknown({"type", "enabled"}, p.component->Type().name);
      }
    } catch (const Json::exception& e) {
      throw ContentError(file + ": " + e.what());
    }
  } catch (...) {
    for (Object* r : roots) world.DestroyImmediate(r);
    if (roots.empty() && !created.empty()) world.DestroyImmediate(created.front());
    throw;
  }
  // The suffix is added before activation, so hooks already see the final name, for example
  // "Torch(Clone)".
  if (rootSuffix)
    for (Object* r : roots) r->name += rootSuffix;
  // Activating one root runs hooks that may destroy a later root, so each is asked whether it is
  // alive just before its turn.
  if (activate)
    for (Object* r : roots)
      if (r->alive()) world.Activate(*r);
  return roots;
}

// The pointers refer to elements of `objects`, which must outlive the result and must not be
// changed meanwhile.
std::vector<const Json*> TreesOf(const Json& objects, const std::string& file) {
  if (!objects.is_array()) throw ContentError(file + ": \"objects\" must be a list");
  std::vector<const Json*> trees;
  trees.reserve(objects.size());
  for (const Json& j : objects) trees.push_back(&j);
  return trees;
}

// The scene file's object list, read in place: a scene is loaded without copying its tree.
const Json& SceneObjects(const Json& sceneJson, const std::string& file) {
  // A static empty list, since the function returns a reference and a local one would be gone on
  // return. The file {} therefore loads as a scene without objects.
  static const Json kNone = Json::array();
  if (!sceneJson.is_object()) throw ContentError(file + ": a scene file must be a JSON object");
  auto it = sceneJson.find("objects");
  for (auto m = sceneJson.begin(); m != sceneJson.end(); ++m)
    if (m.key() != "objects")
      throw ContentError(file + ": a scene file has no member '" + m.key() + "' (only \"objects\")");
  return it == sceneJson.end() ? kNone : *it;
}

}  // namespace

std::vector<Object*> LoadObjects(World& world, const Json& objects, Scene* scene, Object* parent,
                                 const std::string& file) {
  return LoadTrees(world, TreesOf(objects, file), scene, parent, file, nullptr, true, true);
}

Scene& LoadSceneJson(World& world, const std::string& name, const Json& j, const std::string& file) {
  // Checked before the scene is created, so a file with the wrong outer shape throws without a
  // scene to remove.
  const Json& objects = SceneObjects(j, file);
  Scene& scene = world.CreateScene(name);
  try {
    LoadObjects(world, objects, &scene, nullptr, file);
  } catch (...) {
    world.UnloadScene(scene);
    throw;
  }
  return scene;
}

Scene& LoadSceneFile(World& world, const std::string& name) {
  std::string file = "scenes/" + name + ".json";
  ContentSource* source = Assets::Get().source();
  if (!source) throw ContentError(file + ": no content folder is set");
  // Tested before the source is asked to read: a name with a slash, such as "caves/one", is
  // refused even if such a file exists.
  if (!IsSafeContentPath(name) || name.find('/') != std::string::npos)
    throw ContentError("'" + name + "' is not a scene name");
  auto text = source->Read(file);
  if (!text) throw ContentError(file + ": no such scene in " + source->Describe());
  Json j = ParseJson(*text, file);
  Scene& scene = LoadSceneJson(world, name, j, file);
  Report("scene", name);
  return scene;
}

void CheckObjects(World& world, std::span<const Json* const> trees, const std::string& file) {
  Scene& scratch = world.CreateScene("(content check)");
  // If the scratch scene is itself the active one, there is no earlier scene to return to, and the
  // comparisons below skip the restore. They compare addresses only, so they may follow the
  // unload.
  Scene* active = world.activeScene();
  try {
    LoadTrees(world, trees, &scratch, nullptr, file, nullptr, true, false);
  } catch (...) {
    world.UnloadScene(scratch);
    if (active && active != &scratch) world.SetActiveScene(*active);
    throw;
  }
  world.UnloadScene(scratch);
  if (active && active != &scratch) world.SetActiveScene(*active);
}

void CheckSceneJson(World& world, const Json& sceneJson, const std::string& file) {
  CheckObjects(world, TreesOf(SceneObjects(sceneJson, file), file), file);
}

namespace {
// Messages name the template's file, as they name a scene's.
std::string TemplateFile(const Template& t) { return t.path().empty() ? t.name : t.path() + ".json"; }
}  // namespace

void CheckTemplate(World& world, const Template& t) {
  // A one-element span over this local pointer passes the template's tree without copying it.
  const Json* root = &t.root;
  CheckObjects(world, std::span<const Json* const>(&root, 1), TemplateFile(t));
}

Object* Instantiate(const Template& t, Transform* parent) {
  World& w = World::current();
  const Json* root = &t.root;
  // With a parent the scene is null and the parent decides the place; without one the copy becomes
  // a root of the active scene.
  auto roots = LoadTrees(w, std::span<const Json* const>(&root, 1), parent ? nullptr : w.activeScene(),
                         parent ? &parent->object() : nullptr, TemplateFile(t), "(Clone)", true, true);
  return roots.empty() ? nullptr : roots.front();
}

Json SaveObjectTree(Object& root) {
  SaveContext ctx;
  // The whole tree is numbered first, because a component may refer to an object that is written
  // later.
  NumberTree(root, ctx);
  Json out;
  WriteTree(root, ctx, out);
  return out;
}

Object* Instantiate(Object& original, Transform* parent) {
  World& w = original.world();
  // The JSON is complete before the first new object exists, so `parent` may even lie inside the
  // original without the copy containing itself. `tree` must stay in scope until LoadTrees
  // returns.
  Json tree = SaveObjectTree(original);
  const Json* root = &tree;
  auto roots = LoadTrees(w, std::span<const Json* const>(&root, 1), parent ? nullptr : w.activeScene(),
                         parent ? &parent->object() : nullptr, "copy of '" + original.name + "'", "(Clone)",
                         false, true);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
