// Runs the game binary as a player's machine would and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct GameRun {
  int code = -1;
  std::string out;
};

inline GameRun RunGame(const std::string& args) {
  const char* bin = std::getenv("GAME_BINARY");
  std::string cmd = std::string(bin ? bin : "game") + " " + args + " 2>&1";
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
