/*
 * Serves content from loose files or from mounted packs behind one source interface. Open chooses
 * by whether the manifest file is present, and for a packed folder it mounts the base pack; Mount
 * appends further packs to the list in the shared State. BundleSource holds that same State, so a
 * pack mounted after Open shows up in the source already handed out. Reads walk the list in mount
 * order, and the first pack holding a path answers.
 */
#include "engine/bundle/packs.h"

#include <stdlib.h>

#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

namespace fs = std::filesystem;

// Shared by ContentPacks and its BundleSources, so the packs and the extraction folder last until
// the final holder lets go.
struct ContentPacks::State {
  fs::path dataFolder;
  bool packed = false;
  std::vector<std::shared_ptr<AssetBundle>> bundles;  // in the order they were mounted
  fs::path extractDir;                                // files handed to decoders, made on first use

  ~State() {
    // A failed removal lands in `ec` and is ignored, instead of throwing a filesystem error out of
    // a destructor.
    std::error_code ec;
    if (!extractDir.empty()) fs::remove_all(extractDir, ec);
  }
  const AssetBundle* Holder(std::string_view path) const {
    for (auto& b : bundles)
      if (b->Contains(path)) return b.get();
    return nullptr;
  }
};

namespace {

// The loaded packs as one content tree.
class BundleSource final : public ContentSource {
 public:
  explicit BundleSource(std::shared_ptr<ContentPacks::State> state) : state_(std::move(state)) {}

  std::optional<std::string> Read(std::string_view path) override {
    if (!IsSafeContentPath(path)) return std::nullopt;
    const AssetBundle* b = state_->Holder(path);
    return b ? b->Read(path) : std::nullopt;
  }
  bool Exists(std::string_view path) override { return IsSafeContentPath(path) && state_->Holder(path); }
  std::vector<std::string> List(std::string_view folder, std::string_view suffix) override {
    std::string prefix(folder);
    // The added slash keeps siblings out: "scenes" becomes "scenes/", which "scenes2/a.json" does
    // not start with. An empty folder leaves an empty prefix, which matches every file.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    // The set sorts the paths and drops repeats when two packs hold the same one.
    std::set<std::string> found;
    if (!folder.empty() && !IsSafeContentPath(folder)) return {};
    for (auto& b : state_->bundles)
      for (const std::string& f : b->files())
        if (f.compare(0, prefix.size(), prefix) == 0 && f.size() >= suffix.size() &&
            f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
          found.insert(f);
    return {found.begin(), found.end()};
  }
  // Decoders that open files themselves get a copy in a private temporary folder.
  std::optional<fs::path> LocalFile(std::string_view path) override {
    // Reading first means an unsafe or unknown path ends here, before it is joined to the
    // extraction folder or anything is created on disk.
    std::optional<std::string> bytes = Read(path);
    if (!bytes) return std::nullopt;
    std::error_code ec;
    if (state_->extractDir.empty()) {
      // mkdtemp replaces the six X's in place, so `pattern` must be writable and afterwards holds
      // the real folder name.
      std::string pattern = (fs::temp_directory_path(ec) / "game-content-XXXXXX").string();
      if (ec || !mkdtemp(pattern.data())) {
        LogError("content: cannot make a folder for " + std::string(path));
        return std::nullopt;
      }
      state_->extractDir = pattern;
    }
    fs::path file = state_->extractDir / std::string(path);
    if (fs::is_regular_file(file, ec)) return file;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), std::streamsize(bytes->size()));
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, is noticed too. The partial file must go, or the next call would find it and return it
    // as a finished copy.
    out.close();
    if (!out) {
      LogError("content: cannot write " + file.string());
      fs::remove(file, ec);
      return std::nullopt;
    }
    return file;
  }
  std::string Describe() const override { return "the content packs in " + state_->dataFolder.string(); }

 private:
  std::shared_ptr<ContentPacks::State> state_;
};

}  // namespace

ContentPacks& ContentPacks::Get() { return World::current().Static<ContentPacks>(); }

ContentPacks::ContentPacks() : state_(std::make_shared<State>()) {}

std::shared_ptr<AssetBundle> ReadBundleFile(const fs::path& file, std::string name, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "no such file " + file.string();
    return nullptr;
  }
  std::optional<std::string> bytes = ReadFileText(file);
  if (!bytes) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  return AssetBundle::FromBytes(std::move(name), std::move(*bytes), error);
}

std::shared_ptr<ContentSource> ContentPacks::Open(const fs::path& dataFolder) {
  std::error_code ec;
  if (!fs::is_directory(dataFolder, ec)) {
    LogError("content: no data folder at " + dataFolder.string());
    return nullptr;
  }
  state_->dataFolder = dataFolder;
  // The State is reset in place, not replaced, so a BundleSource from an earlier Open sees the
  // change as well.
  state_->bundles.clear();
  state_->packed = false;
  if (!fs::is_regular_file(dataFolder / std::string(kManifestBundle), ec))
    return std::make_shared<FolderSource>(dataFolder);

  std::string error;
  auto base = ReadBundleFile(dataFolder / std::string(kBaseBundle), std::string(kBaseBundle), error);
  if (!base) {
    LogError("content: the base pack cannot be read: " + error);
    return nullptr;
  }
  // Set only once the base pack is read: after a failure, packed() stays false and the list stays
  // empty.
  state_->packed = true;
  // Mounted first, so a base pack file wins over the same path in a later pack.
  Mount(std::move(base));
  return std::make_shared<BundleSource>(state_);
}

const fs::path& ContentPacks::dataFolder() const { return state_->dataFolder; }
bool ContentPacks::packed() const { return state_->packed; }

std::shared_ptr<AssetBundle> ContentPacks::Find(std::string_view path) const {
  for (auto& b : state_->bundles)
    if (b->name() == path) return b;
  return nullptr;
}

std::shared_ptr<AssetBundle> ContentPacks::Mount(std::shared_ptr<AssetBundle> bundle) {
  if (!bundle) return nullptr;
  if (auto existing = Find(bundle->name())) return existing;
  state_->bundles.push_back(bundle);
  return bundle;
}

// Returns a copy of the list, so a caller can mount packs while looping over it.
std::vector<std::shared_ptr<AssetBundle>> ContentPacks::mounted() const { return state_->bundles; }

}  // namespace engine
