// Designer assets: typed records loaded from content by path, cached per world.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/archive.h"
#include "engine/data/content.h"

namespace engine {

class Asset : public Entity {
  ENGINE_TYPE(Asset, Entity)
 public:
  std::string name;
  // The content path it was loaded from, without extension ("" for copies made at run time).
  const std::string& path() const { return path_; }
  void Reflect(Archive& a) override { a("name", name); }

 private:
  friend class Assets;
  std::string path_;
};

// A stored object tree that is instantiated (the "object" member holds the tree as in scene files).
class Template final : public Asset {
  ENGINE_TYPE(Template, Asset)
 public:
  Json root;
  void Reflect(Archive& a) override;
};

// Raw text content (word lists, tables).
class TextAsset final : public Asset {
  ENGINE_TYPE(TextAsset, Asset)
 public:
  std::string text;
  void Reflect(Archive& a) override {
    Asset::Reflect(a);
    a("text", text);
  }
};

class Assets {
 public:
  // The current world's assets.
  static Assets& Get();

  void SetSource(std::shared_ptr<ContentSource> source) { source_ = std::move(source); }
  ContentSource* source() const { return source_.get(); }

  // Loads (once) the asset at `path`: "<path>.json" for designer assets, or a media file found
  // by the registered extensions. Logs and answers nothing when it is missing or bad.
  Entity* Load(std::string_view path, const TypeInfo* type = nullptr);
  template <class T>
  T* Load(std::string_view path) {
    return Cast<T>(Load(path, &TypeOf<T>()));
  }
  // Like Load, but bad content throws ContentError naming file and field.
  Entity* LoadOrThrow(std::string_view path, const TypeInfo* type);
  bool IsLoaded(std::string_view path) const { return cache_.count(std::string(path)) > 0; }
  // Every loaded asset of `type` (or derived), in load order.
  std::vector<Entity*> LoadedOfType(const TypeInfo& type) const;

  // Media loaders: `ext` like ".wav"; the loader gets the content path with extension.
  using Loader = std::function<std::unique_ptr<Entity>(const std::string& file, ContentSource& source)>;
  void RegisterLoader(std::string ext, Loader loader) { loaders_[std::move(ext)] = std::move(loader); }
  bool HasLoader(std::string_view ext) const { return loaders_.count(ext) > 0; }
  // Takes the media loaders another world registered.
  void AdoptLoaders(const Assets& other) { loaders_ = other.loaders_; }
  // The media extensions a loader is registered for (".png", ".wav"...).
  std::vector<std::string> LoaderExtensions() const;

  // A copy of an asset: fields copied, run-time state reset, "(Clone)" appended to its name.
  std::unique_ptr<Entity> Clone(const Entity& original);
  template <class T>
  std::unique_ptr<T> Clone(const T& original) {
    return std::unique_ptr<T>(static_cast<T*>(Clone(static_cast<const Entity&>(original)).release()));
  }

  // Reads one asset from JSON text (used by loading and by tests).
  std::unique_ptr<Entity> Parse(const Json& j, const std::string& file, const TypeInfo* type);

 private:
  std::shared_ptr<ContentSource> source_;
  std::map<std::string, std::unique_ptr<Entity>, std::less<>> cache_;
  std::vector<Entity*> order_;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::vector<std::string> loading_;
};

}  // namespace engine
