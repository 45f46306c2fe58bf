/*
 * Reads PNGs from disk or memory into tightly packed RGBA8 pixels, and writes such pixels back,
 * through libpng's simplified API. Both readers only begin the read, then pass their png_image to
 * one shared helper that decodes it. Failures are logged and returned as an empty optional or
 * false.
 */
#include "engine/render/image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

// The byte count must match exactly: 2x3 with 4 channels needs 24. Widening before multiplying
// keeps the product out of int arithmetic.
bool Image::valid() const {
  return width > 0 && height > 0 && (channels == 1 || channels == 4) &&
         pixels.size() == size_t(width) * size_t(height) * size_t(channels);
}

Image TransparentImage(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  return image;
}

namespace {

// Expects a begin call to have run on `png`; its result can be ignored there because libpng
// records the failure in the struct tested here.
std::optional<Image> FinishRead(png_image& png, const std::string& what) {
  if (PNG_IMAGE_FAILED(png)) {
    LogError("cannot read image " + what + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // Must be set between begin and finish: it sizes the buffer below and makes libpng expand grey
  // or palette pictures to four channels.
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = int(png.width);
  image.height = int(png.height);
  image.channels = 4;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    LogError("cannot read image " + what + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<Image> ReadPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_file(&png, path.c_str());
  return FinishRead(png, path);
}

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const std::string& what) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Returns before libpng has begun, so there is nothing to free.
  if (bytes.empty()) {
    LogError("cannot read image " + what + ": no data");
    return std::nullopt;
  }
  png_image_begin_read_from_memory(&png, bytes.data(), bytes.size());
  return FinishRead(png, what);
}

bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    LogError("cannot write image " + path + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
             std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    LogError("cannot write image " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

// Swaps rows in place from both ends inwards; with height 5, 0 swaps with 4, 1 with 3, and row 2
// stays. A buffer that is too short is left unchanged, without a log line.
void FlipRows(std::span<uint8_t> pixels, int width, int height, int channels) {
  const size_t row = size_t(width) * size_t(channels);
  if (pixels.size() < row * size_t(height)) return;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row,
                     pixels.begin() + bottom * row);
}

}  // namespace engine
