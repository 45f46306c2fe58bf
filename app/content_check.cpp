#include "app/content_check.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "engine/data/check.h"
#include "engine/scene/world.h"
#include "extras/Register.h"

namespace fs = std::filesystem;

namespace {

// A file that fails also fails every file that uses it, with its message at the end of theirs: its own
// error goes first, where an author looks.
void CausesFirst(std::vector<std::string>& errors) {
  const std::vector<std::string> causes = errors;  // the partition moves the list under the test
  auto usesAnother = [&](const std::string& e) {
    for (const std::string& cause : causes)
      if (cause.size() < e.size() && e.compare(e.size() - cause.size(), cause.size(), cause) == 0)
        return true;
    return false;
  };
  std::stable_partition(errors.begin(), errors.end(), [&](const std::string& e) { return !usesAnother(e); });
}

}  // namespace

int RunContentCheck(const Options& options) {
  fs::path data = options.data.empty() ? DefaultDataDir() : fs::path(options.data);
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    std::cerr << "error: no content folder at " << data.string() << "\n";
    return 2;
  }
  engine::World world;  // the media loaders the check lends its scratch world are registered with one
  RegisterGameTypes();
  size_t checked = 0;
  std::vector<std::string> errors = engine::CheckDataFolder(data, &checked);
  CausesFirst(errors);
  for (const std::string& e : errors) std::cerr << "error: " << e << "\n";
  std::cerr.flush();
  const std::string counted = std::to_string(checked) + " files";
  if (!errors.empty()) {
    std::cout << "content check: " << errors.size() << " errors in " << data.string() << " (" << counted
              << " read)\n";
    return 1;
  }
  std::cout << "content check: " << data.string() << ": " << counted << ", no errors\n";
  return 0;
}
