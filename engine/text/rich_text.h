// Rich-text tags of labels: <color>, <b>, <i> and <size> read into text without tags and style runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/color32.h"

namespace engine {

struct TextStyle {
  Color32 color;
  float size = 36.0f;  // font size in label units
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Code points [start, start + count) of the text without tags share one style.
struct TextRun {
  int start = 0;
  int count = 0;
  TextStyle style;
};

struct RichText {
  std::string parsedText;     // UTF-8, tags removed, malformed bytes as U+FFFD
  std::u32string codePoints;  // the same text as code points
  std::vector<TextRun> runs;  // cover every code point in order; empty for empty text

  // Tags understood (names and colour names ignore case; each kind nests on its own, so closings
  // need not mirror openings):
  //   <b> </b>  <i> </i>
  //   <color=NAME> <color=#RRGGBB> <color=#RRGGBBAA> </color>   (value may be in double quotes)
  //   <size=NN%> (of the base size)  <size=NN> <size=NNpx> (absolute)  </size>
  // A closing tag with nothing open is dropped. Any other "<...>", a known tag with a bad value, and a
  // '<' without its '>' stay in the text as written. With `richText` false nothing is read as a tag.
  static RichText Parse(std::string_view source, const TextStyle& base, bool richText = true);
};

// A colour tag's value: one of the names black, white, red, green, blue, yellow, orange, purple,
// grey/gray, cyan, magenta, or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color32> ParseColorValue(std::string_view value);

}  // namespace engine
