// The content-pack file format: a header, an index of files with checksums, then the file bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Layout (integers little-endian):
//   "GPAK" | u32 version | u32 file count | u64 checksum of the index
//   per file: u32 path length | path (UTF-8) | u64 offset in the data | u64 size | u64 checksum
//   data: the files' bytes, back to back in index order
constexpr std::string_view kBundleMagic = "GPAK";
constexpr uint32_t kBundleVersion = 1;

struct BundleFile {
  std::string path;  // relative, "/"-separated, with extension
  std::string bytes;
};

struct BundleIndexEntry {
  std::string path;
  size_t offset = 0;  // from the start of the file
  size_t size = 0;
};

// 64-bit FNV-1a: catches damaged bytes (not a defence against tampering).
uint64_t BundleChecksum(std::string_view bytes);

// The bytes of a bundle holding `files` (paths must be distinct and safe; the writer checks).
std::string EncodeBundle(const std::vector<BundleFile>& files);

// Checks a whole bundle (header, index, every file's checksum) and answers its index; nothing,
// with the reason in `error`, when the bytes are not a sound bundle.
std::optional<std::vector<BundleIndexEntry>> DecodeBundle(std::string_view bytes, std::string& error);

}  // namespace engine
