/*
 * Turns OBJ text into an indexed mesh in two stages. Run walks the text line by line, and Line
 * hands the statements it knows to Numbers or Face, which append to the parser's arrays. Once the
 * text is used up, Build merges equal corners into shared vertices and fills in normals the file
 * left out. The line helpers report a problem as a non-empty string, and the first one ends the
 * read through Fail. LoadObj only puts reading a file in front of ParseObj.
 */
#include "engine/render/obj.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// The words are views into `line`, not copies, so they last only as long as the text behind it.
// Runs of blanks give no empty words, and a blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ToFloat(std::string_view s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use, so the pointer test is what refuses
  // "1.5x". It also accepts "inf" and "nan", which the last test turns away.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(std::string_view s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct Corner {
  long v = -1, vt = -1, vn = -1;  // zero-based; -1 when absent
  // Compares by v, then vt, then vn. Build's map needs this strict order, and two corners count as
  // one vertex only when all three indices agree.
  auto key() const { return std::tie(v, vt, vn); }
  bool operator<(const Corner& o) const { return key() < o.key(); }
};

class Parser {
 public:
  explicit Parser(std::string_view name) : name_(name) {}

  std::optional<MeshData> Run(std::string_view text, std::string* error) {
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      // Words splits at spaces and tabs only, so a carriage return left here would stick to the
      // last word and make its number unreadable.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      std::string problem = Line(line, lineNo);
      if (!problem.empty()) return Fail(lineNo, problem, error);
      if (end == text.size()) break;
    }
    if (faces_.empty()) return Fail(std::max(lineNo, 1), "no faces", error);
    return Build();
  }

 private:
  std::optional<MeshData> Fail(int line, const std::string& problem, std::string* error) {
    std::string message = std::string(name_) + ":" + std::to_string(line) + ": " + problem;
    LogError("cannot read mesh " + message);
    if (error) *error = message;
    return std::nullopt;
  }

  std::string Line(std::string_view line, int lineNo) {
    auto words = Words(line);
    if (words.empty()) return {};
    std::string_view kind = words[0];
    if (kind == "v")
      return Numbers(words, 3, 4, [&](const float* f) { positions_.push_back({f[0], f[1], f[2]}); });
    if (kind == "vt") return Numbers(words, 1, 3, [&](const float* f) { uvs_.push_back({f[0], f[1]}); });
    if (kind == "vn")
      return Numbers(words, 3, 3, [&](const float* f) {
        glm::vec3 n(f[0], f[1], f[2]);
        float len = glm::length(n);
        // A zero-length normal is kept as it is, since dividing by its length would give NaN.
        normals_.push_back(len > 0.0f ? n / len : n);
      });
    if (kind == "f") return Face(words);
    if (kind == "o" || kind == "g" || kind == "s" || kind == "usemtl" || kind == "mtllib") return {};
    LogWarning(std::string(name_) + ":" + std::to_string(lineNo) + ": skipped the unsupported statement \"" +
               std::string(kind) + "\"");
    return {};
  }

  template <class Store>
  std::string Numbers(const std::vector<std::string_view>& words, size_t least, size_t most, Store store) {
    size_t count = words.size() - 1;
    std::string kind(words[0]);
    if (count < least || count > most)
      return "\"" + kind + "\" needs " + std::to_string(least) +
             (least == most ? "" : " to " + std::to_string(most)) + " numbers, found " +
             std::to_string(count);
    // Numbers the line omits stay 0, so "vt 0.5" stores (0.5, 0).
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i)
      if (!ToFloat(words[i + 1], f[i])) return "\"" + std::string(words[i + 1]) + "\" is not a number";
    // Runs only after every number has parsed, so a bad line adds nothing to the arrays.
    store(f);
    return {};
  }

  // OBJ counts from 1; negative numbers count back from the latest element.
  static std::string Index(std::string_view text, size_t have, const char* what, long& out) {
    long i = 0;
    if (!ToInt(text, i) || i == 0) return "\"" + std::string(text) + "\" is not a " + what + " number";
    // With 8 positions read, "3" resolves to 2 and "-1" to 7, while "-9" gives -1 and is refused
    // below.
    long resolved = i > 0 ? i - 1 : long(have) + i;
    // The limit is what has been read so far, so a face cannot name an element defined further
    // down. Build indexes the arrays without checks and relies on this one.
    if (resolved < 0 || size_t(resolved) >= have)
      return std::string(what) + " " + std::to_string(i) + " does not exist (" + std::to_string(have) +
             " so far)";
    out = resolved;
    return {};
  }

  std::string Face(const std::vector<std::string_view>& words) {
    if (words.size() < 4) return "a face needs at least 3 corners, found " + std::to_string(words.size() - 1);
    std::vector<Corner> corners;
    for (size_t w = 1; w < words.size(); ++w) {
      std::string_view item = words[w];
      Corner c;
      size_t s1 = item.find('/');
      // Without a slash, s1 is npos and the whole item is the position. "7//3" gives position 7,
      // an empty texture part and normal 3.
      std::string_view vPart = item.substr(0, s1), tPart, nPart;
      if (s1 != std::string_view::npos) {
        std::string_view rest = item.substr(s1 + 1);
        size_t s2 = rest.find('/');
        tPart = rest.substr(0, s2);
        if (s2 != std::string_view::npos) {
          nPart = rest.substr(s2 + 1);
          // Refuses "1/2/" and "1/2/3/4". An empty texture part is fine, as "1//3" needs it.
          if (nPart.empty() || nPart.find('/') != std::string_view::npos)
            return "\"" + std::string(item) + "\" is not a face corner";
        }
      }
      if (std::string p = Index(vPart, positions_.size(), "position", c.v); !p.empty()) return p;
      if (!tPart.empty())
        if (std::string p = Index(tPart, uvs_.size(), "texture coordinate", c.vt); !p.empty()) return p;
      if (!nPart.empty())
        if (std::string p = Index(nPart, normals_.size(), "normal", c.vn); !p.empty()) return p;
      corners.push_back(c);
    }
    // Five corners give the triangles (0,1,2), (0,2,3) and (0,3,4), all wound the way the face
    // was.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      faces_.push_back({corners[0], corners[i], corners[i + 1]});
    return {};
  }

  MeshData Build() {
    MeshData m;
    std::map<Corner, uint32_t> seen;
    bool anyUv = false, missingNormal = false;
    // Both flags need a look at the whole mesh before any vertex is written: one corner with a
    // texture coordinate means every vertex gets one, which keeps uvs parallel to positions.
    for (const auto& face : faces_)
      for (const Corner& c : face) {
        anyUv = anyUv || c.vt >= 0;
        missingNormal = missingNormal || c.vn < 0;
      }
    // Smooth normals per position, for corners the file gives none.
    std::vector<glm::vec3> smooth;
    if (missingNormal) {
      smooth.assign(positions_.size(), glm::vec3(0.0f));
      for (const auto& face : faces_) {
        // Left unnormalized on purpose: the cross product's length is twice the triangle's area,
        // so larger faces weigh more in the sum.
        glm::vec3 n = glm::cross(positions_[face[1].v] - positions_[face[0].v],
                                 positions_[face[2].v] - positions_[face[0].v]);
        for (const Corner& c : face) smooth[c.v] += n;
      }
      for (auto& n : smooth) {
        float len = glm::length(n);
        // Positions that no face uses, or whose face normals cancel out, get straight up instead
        // of a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
      }
    }
    for (const auto& face : faces_) {
      for (const Corner& c : face) {
        // The index offered is the slot the next vertex will take; a corner already seen keeps its
        // old one. A lone "f 1 2 3 4" has six triangle corners but makes four vertices, with
        // indices 0 1 2 0 2 3.
        auto [it, added] = seen.try_emplace(c, uint32_t(m.positions.size()));
        if (added) {
          m.positions.push_back(positions_[c.v]);
          // `smooth` is empty when no corner lacks a normal, and in that case this never reads it.
          m.normals.push_back(c.vn >= 0 ? normals_[c.vn] : smooth[c.v]);
          if (anyUv) m.uvs.push_back(c.vt >= 0 ? uvs_[c.vt] : glm::vec2(0.0f));
        }
        m.indices.push_back(it->second);
      }
    }
    return m;
  }

  std::string_view name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec3> normals_;
  std::vector<std::array<Corner, 3>> faces_;
};

}  // namespace

std::optional<MeshData> ParseObj(std::string_view text, std::string_view name, std::string* error) {
  // A fresh parser for each read, because Run adds to its arrays without clearing them.
  return Parser(name).Run(text, error);
}

std::optional<MeshData> LoadObj(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string message = path + ": cannot open the file";
    LogError("cannot read mesh " + message);
    if (error) *error = message;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseObj(text.str(), path, error);
}

}  // namespace engine
