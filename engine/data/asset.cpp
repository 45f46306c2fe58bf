/*
 * Turns content paths into entities owned by the current world's cache, reading a JSON asset file
 * first and falling back to the registered media loaders. Load wraps LoadOrThrow and turns content
 * errors into a log line and null. LoadOrThrow fills cache_, which owns the entities, and order_,
 * which holds raw pointers to them in the order they finished loading. Parse and Clone build
 * entities through the same reflection but hand them to the caller, outside both containers.
 */
#include "engine/data/asset.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

void Template::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("object", root);
}

// Resolved through the current world at each call, so a reference kept across a change of world
// still means the earlier world's assets.
Assets& Assets::Get() { return World::current().Static<Assets>(); }

namespace {

// An asset's fields, read strictly: "type" is the file's own member, everything else a field of the type.
void ReadAssetFields(Entity& asset, const Json& j, const std::string& file, const std::string& typeName) {
  Archive a = Archive::ContentReader(j, nullptr, file);
  try {
    asset.Reflect(a);
  } catch (const Json::exception& e) {
    // The JSON library's message does not name the file; as a ContentError it is also caught by
    // Load.
    throw ContentError(file + ": " + e.what());
  }
  a.RejectUnknown({"type"}, typeName);
}

// Cuts the folder off before looking for a dot, so "v1.2/door" gives "door" and "ui/ok.png" gives
// "ok".
std::string Stem(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view s = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = s.find_last_of('.');
  return std::string(dot == std::string_view::npos ? s : s.substr(0, dot));
}
}  // namespace

Entity* Assets::Load(std::string_view path, const TypeInfo* type) {
  try {
    return LoadOrThrow(path, type);
  } catch (const ContentError& e) {
    LogError(e.what());
    return nullptr;
  }
}

Entity* Assets::LoadOrThrow(std::string_view path, const TypeInfo* type) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    Entity* e = it->second.get();
    if (type && !e->Type().IsA(*type))
      throw ContentError(std::string(path) + ": is a " + e->Type().name + ", not a " + type->name);
    return e;
  }
  if (!IsSafeContentPath(path))
    throw ContentError(std::string(path) + ": not a path inside the content folder");
  if (!source_) throw ContentError(std::string(path) + ": no content folder is set");

  std::string key(path);
  std::string file = key + ".json";
  std::unique_ptr<Entity> made;
  // A JSON file wins over media of the same path; the loaders are tried only when this read
  // answers nothing.
  if (auto text = source_->Read(file)) {
    Json j = ParseJson(*text, file);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      throw ContentError(file + ": an asset file needs a \"type\" naming its class");
    std::string tname = j["type"].get<std::string>();
    const TypeInfo* t = Types::Find(tname);
    if (!t) throw ContentError(file + ": unknown asset type '" + tname + "'");
    if (!t->create) throw ContentError(file + ": type '" + tname + "' cannot be made");
    if (type && !t->IsA(*type)) throw ContentError(file + ": is a " + tname + ", not a " + type->name);
    made = t->create();
    Entity* raw = made.get();
    if (auto* asset = Cast<Asset>(raw)) {
      asset->path_ = key;
      asset->name = Stem(key);
    }
    // In the cache before its fields are read, so assets that refer to each other resolve.
    cache_.emplace(key, std::move(made));
    try {
      ReadAssetFields(*raw, j, file, tname);
    } catch (...) {
      // The next request then reads the file again instead of finding a half-read entity.
      cache_.erase(key);
      throw;
    }
    // Listed only once its fields are read: if A loads B while being read, the order is B, then A,
    // and LoadedOfType leaves A out until then.
    order_.push_back(raw);
    return raw;
  }
  // Extensions come in the map's sorted order, ".png" before ".wav", and the first file that
  // exists decides: if it fails, that throws and no other extension is tried.
  for (auto& [ext, loader] : loaders_) {
    std::string media = key + ext;
    if (!source_->Exists(media)) continue;
    made = loader(media, *source_);
    if (!made) throw ContentError(media + ": could not be loaded");
    if (type && !made->Type().IsA(*type))
      throw ContentError(media + ": is a " + made->Type().name + ", not a " + type->name);
    if (auto* asset = Cast<Asset>(made.get())) {
      asset->path_ = key;
      if (asset->name.empty()) asset->name = Stem(key);
    }
    Entity* raw = made.get();
    cache_.emplace(key, std::move(made));
    order_.push_back(raw);
    return raw;
  }
  throw ContentError(std::string(path) + ": no such asset in " + source_->Describe());
}

std::vector<std::string> Assets::LoaderExtensions() const {
  std::vector<std::string> out;
  for (auto& [ext, loader] : loaders_) out.push_back(ext);
  return out;
}

std::vector<Entity*> Assets::LoadedOfType(const TypeInfo& type) const {
  std::vector<Entity*> out;
  for (Entity* e : order_)
    if (e->Type().IsA(type)) out.push_back(e);
  return out;
}

std::unique_ptr<Entity> Assets::Parse(const Json& j, const std::string& file, const TypeInfo* type) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw ContentError(file + ": an asset needs a \"type\" naming its class");
  const TypeInfo* t = Types::Find(j["type"].get<std::string>());
  if (!t || !t->create)
    throw ContentError(file + ": unknown asset type '" + j["type"].get<std::string>() + "'");
  if (type && !t->IsA(*type)) throw ContentError(file + ": is a " + t->name + ", not a " + type->name);
  std::unique_ptr<Entity> e = t->create();
  ReadAssetFields(*e, j, file, t->name);
  return e;
}

std::unique_ptr<Entity> Assets::Clone(const Entity& original) {
  Json j = Json::object();
  Archive w = Archive::Writer(j);
  // Reflect is not const because the same method reads and writes; here it writes the fields to
  // JSON, which the copy then reads back. Asset's path_ is not reflected, so the copy's stays
  // empty.
  const_cast<Entity&>(original).Reflect(w);
  const TypeInfo& t = original.Type();
  if (!t.create) throw ContentError(t.name + " cannot be copied");
  std::unique_ptr<Entity> copy = t.create();
  Archive r = Archive::Reader(j, nullptr, "copy of " + t.name);
  copy->Reflect(r);
  if (auto* asset = Cast<Asset>(copy.get())) asset->name += "(Clone)";
  return copy;
}

}  // namespace engine
