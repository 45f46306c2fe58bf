// The data folder of a world and the content packs loaded from it, seen as one content source.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/data/content.h"

namespace engine {

class ContentPacks {
 public:
  // The current world's.
  static ContentPacks& Get();
  ContentPacks();

  // Points the world at its data folder. When the folder holds the manifest bundle "AssetBundle", it
  // is a packed build: the base pack is mounted now and the answer is a source over the loaded packs.
  // Otherwise the folder's loose files are the content. Nothing (logged) when the folder is missing
  // or the base pack cannot be read.
  std::shared_ptr<ContentSource> Open(const std::filesystem::path& dataFolder);

  const std::filesystem::path& dataFolder() const;
  // Whether the content comes from packs (false: loose files, or nothing opened yet).
  bool packed() const;

  // A loaded pack by its path relative to the data folder, or nothing.
  std::shared_ptr<AssetBundle> Find(std::string_view path) const;
  // Makes a pack's files visible through the source; a path loaded already keeps its first pack,
  // which is the one answered. Main thread only.
  std::shared_ptr<AssetBundle> Mount(std::shared_ptr<AssetBundle> bundle);
  std::vector<std::shared_ptr<AssetBundle>> mounted() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Reads and checks one pack file of the data folder (any thread); nothing, with the reason, on failure.
std::shared_ptr<AssetBundle> ReadBundleFile(const std::filesystem::path& file, std::string name,
                                            std::string& error);

}  // namespace engine
