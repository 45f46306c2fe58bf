// `game --check`: every scene, template and asset of a data folder loaded once, every error kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"

struct ContentCheck {
  std::vector<std::string> errors;  // each names the file, and the object and field when there is one
  int scenes = 0, templates = 0, assets = 0, media = 0, settings = 0;
};

// Loads the loose content folder or the packed data folder `data` through the game's own loaders.
ContentCheck CheckContent(const std::filesystem::path& data);

// Prints every error and answers the exit code: 0 with a one-line summary when there is none.
int RunContentCheck(const Options& options);
