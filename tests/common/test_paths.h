// Where the tests find the game: the environment when it names a path, else the paths the build compiled
// in (the source tree's content, the packed data beside the game, the game itself), so a test program
// run by hand reads what it reads under CTest.
#pragma once

#include <cstdlib>
#include <string>

namespace test_paths {

inline std::string FromEnvOr(const char* variable, const char* built) {
  const char* v = std::getenv(variable);
  return v && *v ? v : built;
}

inline std::string Content() { return FromEnvOr("GAME_CONTENT", GAME_TEST_CONTENT); }
inline std::string Data() { return FromEnvOr("GAME_DATA", GAME_TEST_DATA); }
inline std::string Binary() { return FromEnvOr("GAME_BINARY", GAME_TEST_BINARY); }

}  // namespace test_paths
