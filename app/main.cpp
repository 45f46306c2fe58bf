// The game: a window when there is a display, the headless runner otherwise.
#include <iostream>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseOptions(argc, argv, error);
  if (!options) {
    if (!error.empty()) std::cerr << "error: " << error << "\n";
    std::cerr << UsageText();
    return error.empty() ? 0 : 2;
  }
  return RunGame(*options);
}
