/*
 * Turns the authored ending text into a map from sorted object names to endings. The text is cut
 * into lines, each line into its two halves, and the left half into names that PrisonEndingKeyOf
 * sorts. The game builds its lookup key with the same function, so order plays no part in a match.
 */
#include "extras/prison/PrisonEndingTable.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/white_space.h"

// The names come by value, so sorting leaves the caller's list alone: {"b", "a"} becomes {"a",
// "b"}.
PrisonEndingKey PrisonEndingKeyOf(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Empty parts are kept, so the number of parts is one more than the number of separators: "a=b=c"
// gives three. The parts are views into s and must not outlive its text.
std::vector<std::string_view> Split(std::string_view s, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t i = s.find(at, start);
    parts.push_back(s.substr(start, i == std::string_view::npos ? std::string_view::npos : i - start));
    if (i == std::string_view::npos) return parts;
    start = i + 1;
  }
}

}  // namespace

std::map<PrisonEndingKey, PrisonGameEnding> ReadPrisonEndings(std::string_view text, std::string_view where) {
  std::map<PrisonEndingKey, PrisonGameEnding> endings;
  std::map<PrisonEndingKey, int> lineOf;
  std::vector<std::string_view> lines = Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = int(i) + 1;
    std::string_view line = lines[i];
    // A table ending in a line feed, or blank lines between groups, are not mistakes.
    if (engine::IsBlank(line)) continue;
    auto skip = [&](std::string_view why) {
      engine::LogWarning(std::string(where) + ": line " + std::to_string(number) +
                         " skipped: " + std::string(why));
    };
    std::vector<std::string_view> halves = Split(line, '=');
    if (halves.size() != 2) {
      skip(halves.size() < 2 ? "no \"=\" between the objects and the ending"
                             : "more than one \"=\" on the line");
      continue;
    }
    if (engine::IsBlank(halves[1])) {
      skip("the ending's text is empty");
      continue;
    }
    std::vector<std::string> names;
    for (std::string_view n : Split(halves[0], '+')) names.emplace_back(n);
    PrisonEndingKey key = PrisonEndingKeyOf(std::move(names));
    if (auto seen = lineOf.find(key); seen != lineOf.end()) {
      skip("the same objects as line " + std::to_string(seen->second));
      continue;
    }
    // The key is copied here first, because the next line moves it away.
    lineOf.emplace(key, number);
    endings.emplace(std::move(key), PrisonGameEnding{std::string(halves[1])});
  }
  return endings;
}
