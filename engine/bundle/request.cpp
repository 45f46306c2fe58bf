/*
 * Starts file and pack reads on worker threads and collects their results when the requests
 * advance. RequestFile and LoadBundleAsync check the path, launch the read and pass the request to
 * StartOperation; Advance then takes the result, logs an error and finishes. Workers touch only
 * their own copies of path and name, while mounting waits for Advance. A rejected path carries its
 * error from the start and has no future.
 */
#include "engine/bundle/request.h"

#include "engine/bundle/packs.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Why a data-folder path cannot be requested (empty when it can).
std::string PathProblem(std::string_view path, const ContentPacks& packs) {
  if (!IsSafeContentPath(path)) return "'" + std::string(path) + "' is not a path inside the data folder";
  if (packs.dataFolder().empty()) return "no data folder is set";
  return {};
}

}  // namespace

bool FileRequest::Advance(World&) {
  // Waits here for the worker when it is slower than a frame, so the request ends on a known frame.
  if (work_.valid()) {
    // get() rethrows what the worker threw and leaves the future invalid, so the result is taken
    // once.
    Result r = work_.get();
    bytes_ = std::move(r.bytes);
    error_ = std::move(r.error);
  }
  if (!error_.empty()) LogError("file request '" + path_ + "' failed: " + error_);
  Finish();
  return true;
}

// Only a pending read has a valid future; a pack found already mounted, or a rejected path, goes
// straight to Finish with what the constructor was given.
bool BundleRequest::Advance(World& world) {
  if (work_.valid()) {
    Result r = work_.get();
    error_ = std::move(r.error);
    // Two requests for one pack share the first pack mounted.
    if (r.bundle) bundle_ = world.Static<ContentPacks>().Mount(std::move(r.bundle));
  }
  if (!error_.empty()) LogError("content pack '" + path_ + "' cannot be read: " + error_);
  Finish();
  return true;
}

// The request does not keep the pack loaded; lock() holds it just while the asset is loaded.
bool AssetBundleRequest::Advance(World&) {
  if (auto b = bundle_.lock())
    asset_ = b->LoadAsset(name_, type_);
  else
    LogError("asset '" + name_ + "' requested from a pack that is gone");
  Finish();
  return true;
}

std::shared_ptr<FileRequest> RequestFile(std::string_view path) {
  World& world = World::current();
  const ContentPacks& packs = world.Static<ContentPacks>();
  std::string error = PathProblem(path, packs);
  std::future<FileRequest::Result> work;
  if (error.empty()) {
    std::filesystem::path file = packs.dataFolder() / std::string(path);
    // Captures `file` by value because the worker can outlast this function. A future from
    // std::async also waits in its destructor, so dropping the request early blocks until the read
    // ends.
    work = std::async(std::launch::async, [file] {
      FileRequest::Result r;
      std::error_code ec;
      std::optional<std::string> bytes;
      if (std::filesystem::is_regular_file(file, ec)) bytes = ReadFileText(file);
      if (bytes)
        r.bytes = std::move(*bytes);
      else
        r.error = "cannot read " + file.string();
      return r;
    });
  }
  auto request = std::make_shared<FileRequest>(std::string(path), std::move(error), std::move(work));
  StartOperation(world, request);
  return request;
}

std::shared_ptr<BundleRequest> LoadBundleAsync(std::string_view path) {
  World& world = World::current();
  ContentPacks& packs = world.Static<ContentPacks>();
  std::string error = PathProblem(path, packs);
  std::shared_ptr<AssetBundle> ready;
  std::future<BundleRequest::Result> work;
  // Finds mounted packs only: a second request made while the first is still pending starts its
  // own read.
  if (error.empty()) ready = packs.Find(path);
  if (error.empty() && !ready) {
    std::filesystem::path file = packs.dataFolder() / std::string(path);
    std::string name(path);
    work = std::async(std::launch::async, [file, name] {
      BundleRequest::Result r;
      r.bundle = ReadBundleFile(file, name, r.error);
      return r;
    });
  }
  auto request =
      std::make_shared<BundleRequest>(std::string(path), std::move(error), std::move(ready), std::move(work));
  StartOperation(world, request);
  return request;
}

}  // namespace engine
