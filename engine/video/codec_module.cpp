/*
 * Finds the codec library on disk, loads it with dlopen and hands out a shared hold on its
 * function table. A weak pointer remembers the live hold, so callers share one handle while a hold
 * exists, and the last release runs the deleter. One mutex guards that pointer, both for loading
 * and for the loaded query.
 */
#include "engine/video/codec_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex mutex;
std::weak_ptr<const VideoCodecs> current;

std::vector<std::string> Candidates() {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back((exe.parent_path() / kVideoCodecsFile).string());
#ifdef GAME_VIDEO_CODECS_PATH
  out.push_back(GAME_VIDEO_CODECS_PATH);  // the build tree's, for its tools and tests
#endif
  return out;
}

}  // namespace

std::shared_ptr<const VideoCodecs> HoldVideoCodecs(std::string* why) {
  std::lock_guard lock(mutex);
  if (auto held = current.lock()) return held;
  std::string failure;
  for (const std::string& path : Candidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      failure = path + ": " + (e ? e : "cannot be loaded");
      continue;
    }
    using Entry = const VideoCodecs* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kVideoCodecsEntry));
    const VideoCodecs* found = entry ? entry() : nullptr;
    // The version is tested before the pointers, since a table with another number may be laid out
    // differently.
    if (!found || found->version != kVideoCodecsVersion || !found->newReader || !found->writeVideo) {
      failure = path + ": not a video module of this build";
      dlclose(handle);
      continue;
    }
    // The table lives inside the module, so the deleter frees no memory and only closes the
    // captured handle.
    std::shared_ptr<const VideoCodecs> held(found, [handle](const VideoCodecs*) {
      if (kVideoCodecsUnload) dlclose(handle);
    });
    current = held;
    return held;
  }
  // Each failed candidate overwrites the text, so the last failure is the one reported.
  if (why) *why = failure.empty() ? std::string("no ") + kVideoCodecsFile + " beside the game" : failure;
  return nullptr;
}

bool VideoCodecsLoaded() {
  std::lock_guard lock(mutex);
  return !current.expired();
}

}  // namespace engine
