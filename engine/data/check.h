// The content check: every scene, template and asset of a content source loaded as the game would,
// with every error collected instead of the first one stopping the load.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/content.h"

namespace engine {

// Loads every scene file (its objects made and their fields read without running any hook, then removed),
// every designer asset and template (their object trees read the same way) and every media file of
// `source`, and answers every error message, each naming its file; empty when the content is sound. It runs
// in a scratch world of its own with the current world's media loaders, so the game types and loaders must
// be registered first (RegisterGameTypes); the current world is left as it was. `checked`, when given,
// receives the number of scenes and assets looked at.
std::vector<std::string> CheckContent(std::shared_ptr<ContentSource> source, size_t* checked = nullptr);

// The same for a data folder: loose content, or a packed build whose every pack is read.
std::vector<std::string> CheckDataFolder(const std::filesystem::path& dataFolder, size_t* checked = nullptr);

}  // namespace engine
