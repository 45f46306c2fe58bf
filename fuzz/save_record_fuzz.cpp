// Save slots read from what a damaged or hand-edited save could hold, as the game reads them: the
// stored slot list, or one slot record. Reading gives a slot or a refusal with a log line, never an
// escaping exception or undefined behaviour, and a slot that was read is kept by the store and
// reads back the same, or the store refuses it with a log line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/save/store.h"
#include "framework/progress/Progress.h"
#include "framework/save/SaveHelperBase.h"

namespace {

engine::LogCapture* g_log = nullptr;
engine::KeyValueStore* g_store = nullptr;

StoredValue AsStored(const engine::Json& json, std::string tag) {
  return StoredValue(std::in_place_index<size_t(SaveKind::Structure)>, SavedStructure{std::move(tag), json});
}

// Through the store and back, as the next launch would read it.
template <class T>
void KeepAndReadBack(const T& value) {
  StoredValue stored = save_detail::ToStored(value);
  const SavedStructure& s = std::get<size_t(SaveKind::Structure)>(stored);
  g_log->Clear();
  if (!g_store->Save("Progress", s.tag, s.json)) {
    if (!g_log->Contains("refused")) std::abort();  // a failure that is not a refusal
    return;
  }
  std::optional<engine::KeyValueStore::Stored> back = g_store->Get("Progress");
  if (!back || back->tag != s.tag) std::abort();
  g_log->Clear();
  T again = save_detail::FromStored<T>("Progress", AsStored(back->value, back->tag));
  if (!g_log->lines().empty() || !(again == value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_log = new engine::LogCapture();  // quiet: refusals are expected here
  // An in-memory database: the store's statements and checks without a disk in the loop.
  g_store = engine::KeyValueStore::Open(":memory:").release();
  if (!g_store) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The store's reader: text that is not JSON reads as absent.
  engine::Json json = engine::Json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;
  if (json.is_array()) {
    KeepAndReadBack(save_detail::FromStored<std::vector<Progress>>("Progress", AsStored(json, "Progress[]")));
  } else {
    Progress slot;
    try {
      slot = engine::FromJsonText<Progress>(text);
    } catch (const engine::ContentError&) {
      return 0;
    }
    KeepAndReadBack(slot);
  }
  return 0;
}
