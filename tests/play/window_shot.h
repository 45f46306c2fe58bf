// Pictures of the game in a real window, for the whole-game screenshot tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/test_paths.h"
#include "engine/render/image.h"

// Bright glyph pixels inside a rectangle of the picture (x0..x1, y0..y1 from the top left).
inline int BrightPixels(const engine::Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
    }
  return n;
}

// Runs the game in a window on the scene with `flags` and, when given, an idle script of `script`, and reads
// the picture it wrote; nothing when the run failed or wrote none.
inline std::optional<engine::Image> Shoot(const std::filesystem::path& dir, const std::string& flags,
                                          const std::string& script, const std::string& name) {
  std::string cmd =
      "timeout 240 " + test_paths::Binary() + " " + flags + " --save " + (dir / "save").string();
  if (!script.empty()) {
    std::ofstream(dir / (name + ".script")) << script;
    cmd += " --script " + (dir / (name + ".script")).string();
  }
  const std::filesystem::path shot = dir / (name + ".png");
  cmd += " --screenshot " + shot.string() + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  return engine::ReadPng(shot.string());
}
