// The bytes of a damaged save written as save.db and opened as a launch opens it: the store opens
// (a damaged file set aside whole), answers every read, and keeps a save that the next launch reads
// back without finding damage.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/save/store.h"

namespace {

namespace fs = std::filesystem;

engine::LogCapture* g_log = nullptr;
fs::path g_dir;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_log = new engine::LogCapture();  // quiet: damage is expected here
  // Memory-backed when the machine has it: a sync per save would slow every run a hundredfold.
  fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "save_fuzz_XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_dir = pattern;
  std::atexit([] { fs::remove_all(g_dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const auto& entry : fs::directory_iterator(g_dir)) fs::remove_all(entry.path());
  const fs::path path = g_dir / "save.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  g_log->Clear();
  {
    auto store = engine::KeyValueStore::Open(path);
    if (!store) std::abort();  // a folder that takes files always gets a fresh store
    // Found damaged at open: the file is aside as it was.
    if (g_log->Contains("is damaged") && ReadBytes(g_dir / "save.db.damaged-1") != bytes) std::abort();
    for (const std::string& key : store->Keys()) {
      store->Has(key);
      store->Get(key);
      store->LoadInt(key);
      store->LoadFloat(key);
      store->LoadBool(key);
      store->LoadString(key);
      store->LoadDate(key);
    }
    if (!store->SaveInt("LaunchGameCount", 7) || store->LoadInt("LaunchGameCount") != 7) std::abort();
  }
  g_log->Clear();
  auto store = engine::KeyValueStore::Open(path);
  if (!store || g_log->Contains("is damaged") || store->LoadInt("LaunchGameCount") != 7) std::abort();
  return 0;
}
