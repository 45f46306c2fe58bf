// The codec libraries are large and pull in many more: they live in a module of their own, loaded while
// a clip is open or being written, so a run that plays no video keeps none of them mapped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/decoder.h"
#include "engine/video/synth.h"

namespace engine {

// One file's video stream read and converted to RGBA8, as VideoDecoder describes it.
class VideoStreamReader {
 public:
  virtual ~VideoStreamReader() = default;
  virtual std::string Open(const std::string& path) = 0;
  virtual bool isOpen() const = 0;
  virtual const VideoInfo& info() const = 0;
  virtual VideoDecoder::Result Next(std::vector<uint8_t>& pixels, double& seconds) = 0;
  virtual bool Rewind() = 0;
  virtual const std::string& error() const = 0;
};

// What the module offers. It calls nothing of the engine: whatever it needs comes in its arguments.
struct VideoCodecs {
  int version = 0;
  VideoStreamReader* (*newReader)() = nullptr;
  // Encodes `frames` frames painted by `paint`; empty on success, otherwise what went wrong.
  std::string (*writeVideo)(const std::string& path, const SynthVideo& video, int64_t frames,
                            const SynthPaint& paint) = nullptr;
};

inline constexpr int kVideoCodecsVersion = 1;
// Whether the module goes when its last hold does. Under AddressSanitizer it stays: the codec libraries
// keep start-up allocations in their globals, which the leak check would count once they are unmapped.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kVideoCodecsUnload = false;
#else
inline constexpr bool kVideoCodecsUnload = true;
#endif
inline constexpr const char* kVideoCodecsEntry = "GameVideoCodecs";
// The module's file, beside the game's executable.
inline constexpr const char* kVideoCodecsFile = "video_codecs.so";

// A hold on the module: loaded at the first hold (from beside the executable, else where the build put
// it), unloaded when the last hold goes (see kVideoCodecsUnload), so the codec libraries stay mapped only
// while a clip is open or being written. Nothing, with the reason in `why`, when it cannot be loaded.
std::shared_ptr<const VideoCodecs> HoldVideoCodecs(std::string* why = nullptr);
// Whether it is loaded now.
bool VideoCodecsLoaded();

}  // namespace engine
