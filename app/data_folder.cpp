/*
 * Looks for a data directory beside the executable that /proc/self/exe links to, or in the current
 * directory when that link cannot be read.
 */
#include "app/data_folder.h"

namespace fs = std::filesystem;

namespace {
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}
}  // namespace

fs::path DefaultDataDir() {
  fs::path beside = ExecutableDir() / "data";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  return GAME_SOURCE_CONTENT;
}
