// Runs the game binary as a player's machine would and keeps what it printed; checks on that output.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "common/test_paths.h"

struct GameRun {
  int code = -1;
  std::string out;
};

// What a shell command prints (as the command's own redirections leave it) and its exit code.
inline GameRun Capture(const std::string& cmd) {
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline GameRun RunGame(const std::string& args) {
  return Capture(test_paths::Binary() + " " + args + " 2>&1");
}

// Each line found after the one before it.
inline ::testing::AssertionResult InOrder(const std::string& out, std::initializer_list<std::string> lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = out.find(line, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "missing, or out of order: " << line << "\n" << out;
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}

inline size_t Count(const std::string& out, const std::string& line) {
  size_t n = 0;
  for (size_t i = out.find(line); i != std::string::npos; i = out.find(line, i + 1)) ++n;
  return n;
}
