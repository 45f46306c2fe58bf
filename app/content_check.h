// `game --check`: every scene, template and asset of a data folder loaded once, every error printed.
#pragma once

#include "app/options.h"

// Prints every error and answers the exit code: 0 with a one-line summary when there is none.
int RunContentCheck(const Options& options);
