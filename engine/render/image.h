// CPU-side pictures and PNG reading and writing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels in rows from the top of the picture; `channels` is 4 (RGBA) or 1 (one grey/alpha byte).
struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<uint8_t> pixels;

  bool valid() const;
};

// An RGBA picture of the given size, every pixel transparent black.
Image TransparentImage(int width, int height);

// Reads a PNG file as RGBA; logs and gives nothing when the file is missing or not a PNG.
std::optional<Image> ReadPng(const std::string& path);
// Decodes PNG bytes held in memory (a downloaded picture) as RGBA.
std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const std::string& what = "PNG data");
// Writes RGBA pixels (rows from the top) as a PNG file; false, logged, when it cannot.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

// Reverses the order of pixel rows in place (GL keeps rows from the bottom).
void FlipRows(std::span<uint8_t> pixels, int width, int height, int channels);

}  // namespace engine
