/*
 * Turns rich-text source into plain text and style runs in one pass over decoded code points. A
 * "<...>" candidate either changes the current style or is emitted as ordinary characters. Colours
 * and sizes sit on stacks while bold and italic are depth counters, and after each accepted tag
 * the style is rebuilt from these and the base style. Emitting a character extends the last run or
 * starts a new one, which keeps the runs contiguous and in order.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <cmath>

#include "engine/text/utf8.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};
// Packed with red in the high byte and alpha in the low one, as the '#' branch of ParseColorValue
// builds it. Names must be lower case here, because only the input's letters are lowered before
// comparing.
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000FF}, {"white", 0xFFFFFFFF},  {"red", 0xFF0000FF},    {"green", 0x00FF00FF},
    {"blue", 0x0000FFFF},  {"yellow", 0xFFFF00FF}, {"orange", 0xFF8000FF}, {"purple", 0xA020F0FF},
    {"grey", 0x808080FF},  {"gray", 0x808080FF},   {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips only a complete pair; the size check keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// With a base size of 36, "50%" gives 18, while "24" and "24px" both give 24. Fixed notation stops
// before an exponent, so "1e2" leaves "e2" as its unit and is refused.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
  value = Unquote(value);
  float number = 0.0f;
  const char* begin = value.data();
  const char* end = begin + value.size();
  auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::fixed);
  // from_chars also accepts "inf" and "nan", and a NaN would pass the negative test, hence the
  // finiteness check.
  if (ec != std::errc() || ptr == begin || !std::isfinite(number) || number < 0.0f) return std::nullopt;
  const std::string_view unit(ptr, size_t(end - ptr));
  if (unit == "%") return baseSize * number / 100.0f;
  if (unit.empty() || unit == "px") return number;
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base), style_(base) {}

  RichText Run(std::string_view source, bool richText) {
    const std::u32string cps = DecodeUtf8(source);
    out_.codePoints.reserve(cps.size());
    out_.parsedText.reserve(source.size());
    const size_t n = cps.size();
    for (size_t i = 0; i < n;) {
      if (richText && cps[i] == '<') {
        // A tag is the shortest "<...>" with no other '<' inside.
        size_t j = i + 1;
        while (j < n && cps[j] != '>' && cps[j] != '<') ++j;
        // When this fails, only the '<' is emitted and scanning resumes right after it. So "<a<b>"
        // shows "<a" and still reads "<b>" as a tag.
        if (j < n && cps[j] == '>' && Apply(cps.substr(i + 1, j - i - 1))) {
          i = j + 1;
          continue;
        }
      }
      Emit(cps[i]);
      ++i;
    }
    // Moving the result out leaves the parser good for a single Run.
    return std::move(out_);
  }

 private:
  // Reads one tag body; false leaves it to be shown as text.
  bool Apply(std::u32string_view body) {
    std::string tag;
    tag.reserve(body.size());
    for (char32_t c : body) {
      if (c >= 0x80) return false;  // every known tag is ASCII
      const char a = char(c);
      // The value is lowered along with the tag name, so "<SIZE=20PX>" works too.
      tag.push_back(a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a);
    }
    if (tag == "b") {
      ++bold_;
    } else if (tag == "/b") {
      if (bold_ > 0) --bold_;
    } else if (tag == "i") {
      ++italic_;
    } else if (tag == "/i") {
      if (italic_ > 0) --italic_;
    } else if (tag == "/color") {
      if (!colors_.empty()) colors_.pop_back();
    } else if (tag == "/size") {
      if (!sizes_.empty()) sizes_.pop_back();
    } else if (tag.starts_with("color=")) {
      auto color = ParseColorValue(std::string_view(tag).substr(6));
      // Failing before the push leaves the stacks and style untouched, so the rejected tag's text
      // takes the style already in force.
      if (!color) return false;
      colors_.push_back(*color);
    } else if (tag.starts_with("size=")) {
      auto size = ParseSize(std::string_view(tag).substr(5), base_.size);
      if (!size) return false;
      sizes_.push_back(*size);
    } else {
      return false;
    }
    style_.color = colors_.empty() ? base_.color : colors_.back();
    style_.size = sizes_.empty() ? base_.size : sizes_.back();
    // Tags can only add to a bold or italic base; no closing tag turns it off.
    style_.bold = base_.bold || bold_ > 0;
    style_.italic = base_.italic || italic_ > 0;
    return true;
  }

  void Emit(char32_t c) {
    const int index = int(out_.codePoints.size());
    out_.codePoints.push_back(c);
    AppendUtf8(out_.parsedText, c);
    // Styles are compared, not tags, so "a<b></b>c" yields one run of 2 characters.
    if (!out_.runs.empty() && out_.runs.back().style == style_) {
      ++out_.runs.back().count;
    } else {
      out_.runs.push_back({index, 1, style_});
    }
  }

  TextStyle base_;
  TextStyle style_;
  std::vector<Color32> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
  int italic_ = 0;
  RichText out_;
};

}  // namespace

std::optional<Color32> ParseColorValue(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      v = (v << 4) | uint32_t(d);
    }
    // Six digits get an opaque alpha: "#FF8000" becomes 0xFF8000FF. Eight digits already fill all
    // 32 bits.
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    return Color32::FromHex(v);
  }
  for (const NamedColor& named : kNamedColors) {
    // Equal lengths also keep the index into the name below within range.
    if (value.size() != named.name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < value.size() && same; ++k) {
      const char c = value[k];
      same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == named.name[k];
    }
    if (same) return Color32::FromHex(named.rgba);
  }
  return std::nullopt;
}

RichText RichText::Parse(std::string_view source, const TextStyle& base, bool richText) {
  return Parser(base).Run(source, richText);
}

}  // namespace engine
