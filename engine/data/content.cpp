/*
 * Serves content by relative path, from a folder on disk or from strings in memory laid over
 * another source. The folder source checks paths before joining them to its root and answers a
 * refused one like a missing file. The memory source looks up single files in its own map first
 * and hands the rest to the source beneath, if there is one.
 */
#include "engine/data/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

bool IsSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  // On Windows, joining a path such as "C:/x" to the root would replace the root, hence no colon
  // anywhere.
  if (path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  // Whole segments are compared, so "a/../b" is refused while "a..b" passes. With "a/", start
  // reaches 2, the size, and substr still gives a valid empty segment.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on ss, not the bad bit on in, so it gives an empty text rather
  // than nullopt.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> FolderSource::Read(std::string_view path) {
  if (!IsSafeContentPath(path)) return std::nullopt;
  std::error_code ec;
  auto file = root_ / std::string(path);
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return ReadFileText(file);
}

bool FolderSource::Exists(std::string_view path) {
  if (!IsSafeContentPath(path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / std::string(path), ec);
}

std::vector<std::string> FolderSource::List(std::string_view folder, std::string_view suffix) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafeContentPath(folder)) return out;
  std::error_code ec;
  auto base = folder.empty() ? root_ : root_ / std::string(folder);
  if (!std::filesystem::is_directory(base, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // Relative to root_, not to the folder asked for, so a result such as "scenes/a.json" can go
    // straight to Read.
    std::string rel = std::filesystem::relative(it->path(), root_, ec).generic_string();
    if (rel.size() >= suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(rel);
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::filesystem::path> FolderSource::LocalFile(std::string_view path) {
  if (!Exists(path)) return std::nullopt;
  return root_ / std::string(path);
}

std::optional<std::string> MemorySource::Read(std::string_view path) {
  if (auto it = files.find(path); it != files.end()) return it->second;
  return under_ ? under_->Read(path) : std::nullopt;
}

bool MemorySource::Exists(std::string_view path) {
  return files.find(path) != files.end() || (under_ && under_->Exists(path));
}

std::vector<std::string> MemorySource::List(std::string_view folder, std::string_view suffix) {
  return under_ ? under_->List(folder, suffix) : std::vector<std::string>{};
}

std::optional<std::filesystem::path> MemorySource::LocalFile(std::string_view path) {
  // A file held in memory has no disk file of its own, and one beneath it could hold different
  // content.
  if (files.find(path) != files.end() || !under_) return std::nullopt;
  return under_->LocalFile(path);
}

std::string MemorySource::Describe() const { return under_ ? "memory over " + under_->Describe() : "memory"; }

}  // namespace engine
