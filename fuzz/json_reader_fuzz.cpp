// The quick content reader against the JSON library on any text: whatever the quick reader reads, the
// library reads too, to the same tree with numbers of the same kinds; what it declines, the library words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::Json> quick = engine::ReadJsonQuickly(text);
  if (!quick) return 0;
  engine::Json library;
  try {
    library = engine::Json::parse(text);
  } catch (const engine::Json::exception&) {
    std::abort();  // the quick reader took text the library refuses
  }
  // The dump shows each number's kind (1 and 1.0 differ), which equality alone would not.
  if (quick->dump() != library.dump()) std::abort();
  return 0;
}
