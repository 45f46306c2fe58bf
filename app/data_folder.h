// Where the game finds its content when no --data is given.
#pragma once

#include <filesystem>

// The packed data folder beside the executable, else the source tree's content folder.
std::filesystem::path DefaultDataDir();
