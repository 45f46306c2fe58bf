// The game: a window when there is a display, the headless runner otherwise.
#include <iostream>

#include "app/content_check.h"
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "error: " << error << "\n" << UsageText();
    return 2;
  }
  if (options->help) {
    std::cout << HelpText();
    return 0;
  }
  if (options->check) return RunContentCheck(*options);
  return RunGame(*options);
}
