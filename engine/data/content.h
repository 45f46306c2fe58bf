// Where content files come from: a folder of loose files, or (later) built bundles.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A name the game did not write itself stays inside the content root: no "..", no leading "/" or "\".
bool IsSafeContentPath(std::string_view path);

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // The bytes of a file by its path relative to the content root (with extension).
  virtual std::optional<std::string> Read(std::string_view path) = 0;
  virtual bool Exists(std::string_view path) = 0;
  // Paths (relative, with extension) of the files under `folder` whose name ends in `suffix`.
  virtual std::vector<std::string> List(std::string_view folder, std::string_view suffix) = 0;
  // A file on disk holding the content (for media decoders that open files themselves).
  virtual std::optional<std::filesystem::path> LocalFile(std::string_view path) = 0;
  virtual std::string Describe() const = 0;
};

class FolderSource final : public ContentSource {
 public:
  explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<std::string> Read(std::string_view path) override;
  bool Exists(std::string_view path) override;
  std::vector<std::string> List(std::string_view folder, std::string_view suffix) override;
  std::optional<std::filesystem::path> LocalFile(std::string_view path) override;
  std::string Describe() const override { return root_.string(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Files held in memory, laid over another source when one is given: test content, generated files.
// The memory files are read first and are not listed.
class MemorySource : public ContentSource {
 public:
  explicit MemorySource(std::shared_ptr<ContentSource> under = nullptr) : under_(std::move(under)) {}
  std::map<std::string, std::string, std::less<>> files;

  std::optional<std::string> Read(std::string_view path) override;
  bool Exists(std::string_view path) override;
  std::vector<std::string> List(std::string_view folder, std::string_view suffix) override;
  std::optional<std::filesystem::path> LocalFile(std::string_view path) override;
  std::string Describe() const override;

 private:
  std::shared_ptr<ContentSource> under_;
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace engine
