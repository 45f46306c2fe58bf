// Boots the engine and plays: a window when there is a display, the headless runner otherwise.
#pragma once

#include "app/options.h"

// Runs the game to its end or to the frame budget; answers the process exit code.
int RunGame(const Options& options);
