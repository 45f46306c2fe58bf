/*
 * Turns a list of files into one byte string, and such a string back into a checked index over it.
 * EncodeBundle builds the index first, because the header in front carries its checksum, then
 * appends the file bytes. DecodeBundle walks the same layout through Reader: header, index
 * entries, index checksum, then each file's bytes, stopping with a reason at the first check that
 * fails. Its answer holds positions in the caller's bytes, not copies, so it means something only
 * beside those same bytes.
 */
#include "engine/bundle/format.h"

#include <set>

#include "engine/data/content.h"

namespace engine {

namespace {

// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Reads integers from a byte range, refusing to run past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U32(uint32_t& v) {
    // pos_ never passes the end, so the subtraction cannot wrap. Comparing with what is left,
    // instead of adding to pos_, also keeps a huge length in Bytes from overflowing.
    if (bytes_.size() - pos_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes_[pos_ + size_t(i)])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool U64(uint64_t& v) {
    if (bytes_.size() - pos_ < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(uint8_t(bytes_[pos_ + size_t(i)])) << (8 * i);
    pos_ += 8;
    return true;
  }
  bool Bytes(size_t n, std::string_view& out) {
    if (bytes_.size() - pos_ < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  size_t pos() const { return pos_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

constexpr size_t kHeaderSize = 4 + 4 + 4 + 8;
// The smallest entry: path length, a path of one byte, offset, size and checksum, 29 bytes
// together.
constexpr size_t kMinEntrySize = 4 + 1 + 8 + 8 + 8;

}  // namespace

uint64_t BundleChecksum(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    // The cast keeps bytes above 0x7f from being sign-extended where char is signed, which would
    // change the sum between platforms.
    h ^= uint8_t(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string EncodeBundle(const std::vector<BundleFile>& files) {
  std::string index;
  // Offsets count from the start of the data, not of the bundle: files of 3 and 5 bytes get 0 and
  // 3.
  uint64_t offset = 0;
  for (const BundleFile& f : files) {
    PutU32(index, uint32_t(f.path.size()));
    index += f.path;
    PutU64(index, offset);
    PutU64(index, f.bytes.size());
    PutU64(index, BundleChecksum(f.bytes));
    offset += f.bytes.size();
  }
  std::string out(kBundleMagic);
  PutU32(out, kBundleVersion);
  PutU32(out, uint32_t(files.size()));
  PutU64(out, BundleChecksum(index));
  out += index;
  for (const BundleFile& f : files) out += f.bytes;
  return out;
}

std::optional<std::vector<BundleIndexEntry>> DecodeBundle(std::string_view bytes, std::string& error) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kBundleMagic) {
    error = "not a content pack";
    return std::nullopt;
  }
  Reader r(bytes.substr(4));
  uint32_t version = 0, count = 0;
  uint64_t indexSum = 0;
  // The results can be ignored, since the size check above already guarantees a full header.
  r.U32(version);
  r.U32(count);
  r.U64(indexSum);
  if (version != kBundleVersion) {
    error = "pack format version " + std::to_string(version) + " is not " + std::to_string(kBundleVersion);
    return std::nullopt;
  }
  // Bounds the count before it sizes an allocation: 58 bytes after the header allow at most 2
  // entries.
  if (count > (bytes.size() - kHeaderSize) / kMinEntrySize) {
    error = "the index is cut short";
    return std::nullopt;
  }

  struct Raw {
    std::string path;
    uint64_t offset, size, sum;
  };
  std::vector<Raw> raw;
  raw.reserve(count);
  std::set<std::string, std::less<>> seen;
  size_t indexStart = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    std::string_view path;
    Raw e{};
    if (!r.U32(length) || !r.Bytes(length, path) || !r.U64(e.offset) || !r.U64(e.size) || !r.U64(e.sum)) {
      error = "the index is cut short";
      return std::nullopt;
    }
    if (!IsSafeContentPath(path) || path.find('\\') != std::string_view::npos) {
      error = "the index names a file outside the pack: '" + std::string(path) + "'";
      return std::nullopt;
    }
    if (!seen.emplace(path).second) {
      error = "the index names '" + std::string(path) + "' twice";
      return std::nullopt;
    }
    e.path = std::string(path);
    raw.push_back(std::move(e));
  }
  // The reader began behind the magic, so its position is 4 short of the real one. Where the index
  // ends is known only now, hence the checksum after the walk.
  size_t dataStart = 4 + r.pos();
  if (BundleChecksum(bytes.substr(indexStart, dataStart - indexStart)) != indexSum) {
    error = "the index is damaged";
    return std::nullopt;
  }

  size_t dataSize = bytes.size() - dataStart;
  uint64_t expected = 0;
  std::vector<BundleIndexEntry> out;
  out.reserve(raw.size());
  // `expected` never exceeds dataSize, and the offset is compared with it first, so `dataSize -
  // e.offset` cannot wrap and no offset plus size can overflow.
  for (const Raw& e : raw) {
    // Files lie back to back, so any cut or padding shows as a gap or an overrun.
    if (e.offset != expected || e.size > dataSize - e.offset) {
      error = "the bytes of '" + e.path + "' are cut short";
      return std::nullopt;
    }
    expected = e.offset + e.size;
    std::string_view data = bytes.substr(dataStart + size_t(e.offset), size_t(e.size));
    if (BundleChecksum(data) != e.sum) {
      error = "the bytes of '" + e.path + "' are damaged";
      return std::nullopt;
    }
    out.push_back({e.path, dataStart + size_t(e.offset), size_t(e.size)});
  }
  if (expected != dataSize) {
    error = "unexpected bytes after the last file";
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
