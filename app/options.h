// The game's command line.
#pragma once

#include <optional>
#include <string>

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until the game quits
  std::string data;
  std::string save;
  int platform = -1;  // -1: the machine's own
  bool debug = false;
  std::string scene;  // start here without the flow
  std::string script;
  std::string screenshot;
  bool check = false;  // load every content file and report, instead of playing
  bool help = false;
  int width = 1280;  // the window (or the headless screen), in pixels
  int height = 720;
};

// Parses argv; on a bad command line answers nothing and fills `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// One line, for a bad command line.
const char* UsageText();
// Every flag and script verb, a line each, and the key names `key` takes.
std::string HelpText();
