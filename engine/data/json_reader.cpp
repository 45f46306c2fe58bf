/*
 * Reads JSON text into a Json tree in one forward pass, and answers nullopt for text it does not
 * accept, without saying why. ReadJsonQuickly runs a QuickReader, whose Value picks a reader by
 * the first character and recurses through Object and Array. They share the cursor p_ and the
 * scratch stacks, on which each open container owns the entries above its mark. A false from a
 * nested reader ends the whole read, so neither the cursor nor the output is put back on failure.
 */
#include "engine/data/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

// Gives up (answers false) at the first thing it does not read plainly; the library's parser has the last
// word.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out)) return false;
    SkipSpace();
    // Text left after the value fails the read, which also catches "truex" and "01", where the
    // value's reader stops early with success.
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Value(Json& out) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out);
      case '[':
        return Array(out);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't':
        // Set before the word is checked; on a mismatch the false result makes the callers discard
        // it.
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  // Members and items wait on the scratch stacks until their container is closed, which is then made at its
  // final size: a tree of many small objects is mostly allocations, and growing each one costs several.
  bool Object(Json& out) {
    ++p_;  // {
    SkipSpace();
    // Entries below the mark belong to enclosing objects still being read. In {"a":1,"b":{"c":2}}
    // the inner object starts with mark 1 and cuts back to 1 when it closes, leaving "a" in place.
    size_t mark = values_.size();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      out = Json::object();
      return true;
    }
    for (;;) {
      // Also reached after a comma, so a trailing one, as in {"a":1,}, fails here.
      if (p_ == end_ || *p_ != '"') return DropMembers(mark);
      // The key stays local until its value is complete. Pushed earlier, it would leave keys_
      // longer than values_ while a nested object is read, and one mark would no longer fit both
      // stacks.
      std::string key;
      if (!String(key)) return DropMembers(mark);
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return DropMembers(mark);
      ++p_;
      SkipSpace();
      Json value;
      if (!Value(value)) return DropMembers(mark);
      keys_.push_back(std::move(key));
      values_.push_back(std::move(value));
      SkipSpace();
      if (p_ == end_) return DropMembers(mark);
      if (*p_ == '}') {
        ++p_;
        break;
      }
      if (*p_ != ',') return DropMembers(mark);
      ++p_;
      SkipSpace();
    }
    out = Json::object();
    Json::object_t& members = *out.get_ptr<Json::object_t*>();
    members.reserve(values_.size() - mark);
    for (size_t i = mark; i < values_.size(); ++i) {
      // A repeated member keeps its first place and takes the last value, as the library's tree does.
      auto [it, made] = members.emplace(std::move(keys_[i]), std::move(values_[i]));
      // This relies on emplace leaving the value unmoved when the key is already there:
      // {"a":1,"b":2,"a":3} ends as a 3, then b 2.
      if (!made) it->second = std::move(values_[i]);
    }
    DropMembers(mark);
    return true;
  }

  bool Array(Json& out) {
    ++p_;  // [
    SkipSpace();
    size_t mark = items_.size();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      out = Json::array();
      return true;
    }
    for (;;) {
      // Read into a local, since a nested array pushes to items_ and may move its elements while
      // Value is still writing.
      Json value;
      if (!Value(value)) return DropItems(mark);
      items_.push_back(std::move(value));
      SkipSpace();
      if (p_ == end_) return DropItems(mark);
      if (*p_ == ']') {
        ++p_;
        break;
      }
      if (*p_ != ',') return DropItems(mark);
      ++p_;
      SkipSpace();
    }
    out = Json::array();
    Json::array_t& list = *out.get_ptr<Json::array_t*>();
    list.reserve(items_.size() - mark);
    for (size_t i = mark; i < items_.size(); ++i) list.push_back(std::move(items_[i]));
    items_.resize(mark);
    return true;
  }

  // Forget what a container being read had gathered; false, for the failures that call them.
  bool DropMembers(size_t mark) {
    keys_.resize(std::min(keys_.size(), mark));
    values_.resize(std::min(values_.size(), mark));
    return false;
  }
  bool DropItems(size_t mark) {
    items_.resize(std::min(items_.size(), mark));
    return false;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Hex4(uint32_t& v) {
    if (end_ - p_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return false;
      v = v * 16 + uint32_t(h);
    }
    // The cursor moves only after four good digits; "00e9" gives 0xE9.
    p_ += 4;
    return true;
  }

  // The lead byte's high bits tell the length and each later byte carries six bits: 0xE9 becomes
  // C3 A9.
  static void PutUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += char(cp);
    } else if (cp < 0x800) {
      s += char(0xC0 | (cp >> 6));
      s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += char(0xE0 | (cp >> 12));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    } else {
      s += char(0xF0 | (cp >> 18));
      s += char(0x80 | ((cp >> 12) & 0x3F));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    }
  }

  // One UTF-8 sequence that is not plain ASCII, checked by the same table as the library's.
  bool Utf8() {
    auto byte = [&](ptrdiff_t i) { return uint8_t(p_[i]); };
    auto in = [](uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; };
    uint8_t b = byte(0);
    ptrdiff_t left = end_ - p_;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character.
    if (in(b, 0xC2, 0xDF)) {
      if (left < 2 || !in(byte(1), 0x80, 0xBF)) return false;
      p_ += 2;
      return true;
    }
    if (in(b, 0xE0, 0xEF)) {
      // The second byte has a narrower range after two leads: below A0 after E0 would be overlong,
      // above 9F after ED would be a surrogate.
      uint8_t lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
      if (left < 3 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF)) return false;
      p_ += 3;
      return true;
    }
    if (in(b, 0xF0, 0xF4)) {
      // Likewise, below 90 after F0 would be overlong, and above 8F after F4 would pass 0x10FFFF,
      // the last code point.
      uint8_t lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
      if (left < 4 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF) || !in(byte(3), 0x80, 0xBF))
        return false;
      p_ += 4;
      return true;
    }
    return false;
  }

  bool String(std::string& s) {
    ++p_;  // "
    for (;;) {
      // Unescaped characters are appended as one run, up to the next quote, backslash or control
      // character.
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && uint8_t(*p_) >= 0x20) {
        if (uint8_t(*p_) < 0x80)
          ++p_;
        else if (!Utf8())
          return false;
      }
      s.append(run, p_);
      if (p_ == end_ || uint8_t(*p_) < 0x20) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      ++p_;  // backslash
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"':
          s += '"';
          break;
        case '\\':
          s += '\\';
          break;
        case '/':
          s += '/';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate is only valid right after a high one, which the next branch reads as a
          // pair.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(s, cp);
          break;
        }
        default:
          return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Number(Json& out) {
    const char* start = p_;
    bool negative = p_ != end_ && *p_ == '-';
    if (negative) ++p_;
    // The grammar is checked by hand before converting, because from_chars alone would take forms
    // JSON forbids, such as "1." or "inf".
    if (p_ == end_ || !Digit(*p_)) return false;
    // A leading zero stands alone, so "01" stops after the 0 and the caller fails on the 1.
    if (*p_ == '0')
      ++p_;
    else
      while (p_ != end_ && Digit(*p_)) ++p_;
    bool real = false;
    if (p_ != end_ && *p_ == '.') {
      real = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      real = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (!real) {
      // Whole numbers as the library keeps them: unsigned when not negative, a double past 64 bits.
      if (negative) {
        int64_t v = 0;
        if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
          out = v;
          return true;
        }
      } else {
        uint64_t v = 0;
        if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
          out = v;
          return true;
        }
      }
    }
    double d = 0;
    // Reached by reals and by whole numbers that overflowed above: 18446744073709551616, one past
    // the top of uint64_t, becomes a double.
    auto r = std::from_chars(start, p_, d);
    if (r.ec != std::errc() || r.ptr != p_) return false;  // out of a double's range: the library words it
    out = d;
    return true;
  }

  // Both point into the caller's text, which has to outlive the reader.
  const char* p_;
  const char* end_;
  std::vector<std::string> keys_;  // object members still being read, with `values_`
  std::vector<Json> values_;
  std::vector<Json> items_;  // array items still being read
};

}  // namespace

std::optional<Json> ReadJsonQuickly(std::string_view text) {
  Json out;
  QuickReader reader(text);
  if (!reader.Document(out)) return std::nullopt;
  return out;
}

}  // namespace engine
