// Asynchronous requests for data-folder files, content packs and pack assets, observed once per frame.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/bundle.h"
#include "engine/scene/async_load.h"

namespace engine {

// The bytes of a file of the data folder. The file is read on a worker thread; the request is done
// at the first frame update after it was made, so frame counts stay exact.
class FileRequest final : public AsyncOperation {
 public:
  const std::string& path() const { return path_; }
  // Empty when the request succeeded.
  const std::string& error() const { return error_; }
  const std::string& bytes() const { return bytes_; }

  struct Result {
    std::string bytes, error;
  };
  FileRequest(std::string path, std::string error, std::future<Result> work)
      : path_(std::move(path)), error_(std::move(error)), work_(std::move(work)) {}

 private:
  bool Advance(World& world) override;
  std::string path_, error_, bytes_;
  std::future<Result> work_;
};

// A content pack of the data folder, read and checked on a worker thread and mounted (its files
// visible to the content source) when the request is done. A pack already loaded comes back as it
// is, without reading its file again.
class BundleRequest final : public AsyncOperation {
 public:
  const std::string& path() const { return path_; }
  // Empty when the request succeeded.
  const std::string& error() const { return error_; }
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

  struct Result {
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
  };
  BundleRequest(std::string path, std::string error, std::shared_ptr<AssetBundle> ready,
                std::future<Result> work)
      : path_(std::move(path)), error_(std::move(error)), bundle_(std::move(ready)), work_(std::move(work)) {}

 private:
  bool Advance(World& world) override;
  std::string path_, error_;
  std::shared_ptr<AssetBundle> bundle_;
  std::future<Result> work_;
};

// A designer asset loaded from a bundle at the next frame update.
class AssetBundleRequest final : public AsyncOperation {
 public:
  AssetBundleRequest(std::weak_ptr<AssetBundle> bundle, std::string name, const TypeInfo* type)
      : bundle_(std::move(bundle)), name_(std::move(name)), type_(type) {}
  // Nothing when the bundle has no such asset (logged).
  Entity* asset() const { return asset_; }

 private:
  bool Advance(World& world) override;
  std::weak_ptr<AssetBundle> bundle_;
  std::string name_;
  const TypeInfo* type_;
  Entity* asset_ = nullptr;
};

// Requests for the current world; `path` is relative to its data folder. A path with "..", a leading
// slash or backslash, or no data folder set, makes a request that fails (logged) without reading.
std::shared_ptr<FileRequest> RequestFile(std::string_view path);
std::shared_ptr<BundleRequest> LoadBundleAsync(std::string_view path);

}  // namespace engine
