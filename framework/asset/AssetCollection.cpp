/*
 * Turns a kind written as text into a registered engine type, and reflects a collection's type
 * name and asset list.
 */
#include "framework/asset/AssetCollection.h"

#include <array>
#include <utility>

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string TrimLower(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  std::string out(s.substr(b, e - b));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

const engine::TypeInfo* AssetCollection::GetTypeByString(std::string_view type) {
  // The classes live in later libraries; they are found by their registered names.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kKinds = {{
      {"narrativegraph", "NarrativeGraph"},
      {"inventoryitem", "InventoryItem"},
      {"characteristicunit", "CharacteristicUnit"},
      {"missionconfig", "MissionConfig"},
      {"overlayconfig", "OverlayConfig"},
  }};
  // " NarrativeGraph " becomes "narrativegraph", so the first column of the table must be lower
  // case to match.
  const std::string kind = TrimLower(type);
  for (const auto& [text, className] : kKinds)
    if (kind == text) return engine::Types::Find(className);
  // An unlisted kind, the empty text included, gives null, which callers have to expect.
  return nullptr;
}

void AssetCollection::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  a("typeName", typeName);
  a("assets", assets);
}
