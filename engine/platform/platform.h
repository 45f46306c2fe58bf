// Platform queries and actions: which platform, mobile, debug build, version, quit, URLs, random, clocks.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/datetime.h"

namespace engine {

// Platform identifiers as content and game code compare them.
namespace platform_id {
constexpr int kMacEditor = 0, kMac = 1, kWindows = 2, kWindowsEditor = 7, kIPhone = 8, kAndroid = 11,
              kLinux = 13;
}

// What the running platform answers; one per world, so tests set it freely.
struct Platform {
  int id = platform_id::kLinux;
  bool debugBuild = false;
  std::string version = "1.0.0";
  std::string buildGuid = "00000000-0000-0000-0000-000000000000";
  bool reachable = true;  // internet reachability
  bool headless = false;
  // Opens a URL for the player; the default runs the desktop opener without a shell.
  std::function<bool(const std::string&)> openUrl;
  // Clocks (injectable so tests fix them).
  std::function<DateTime()> localNow;
  std::function<DateTime()> utcNow;

  static Platform& Get();  // the current world's

  bool isMobile() const { return id == platform_id::kIPhone || id == platform_id::kAndroid; }
  // The desktop identifiers, with the Linux desktop among them.
  bool isDesktop() const {
    return id == platform_id::kMacEditor || id == platform_id::kMac || id == platform_id::kWindows ||
           id == platform_id::kWindowsEditor || id == platform_id::kLinux;
  }
  DateTime LocalNow() const;
  DateTime UtcNow() const;
  bool OpenUrl(const std::string& url) const;
};

// A uniform random source in [0, 1), seedable per world.
class Random {
 public:
  static Random& Get();
  void Seed(uint64_t seed) { engine_.seed(seed); }
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
  // A whole number in [min, max).
  int Range(int min, int max);
  float Range(float min, float max) { return min + (max - min) * Value(); }

 private:
  std::mt19937_64 engine_{0x5eed};
};

// Civil time from the system clock.
DateTime SystemLocalNow();
DateTime SystemUtcNow();
// Opens a URL with the desktop's opener (no shell is involved); false when none can be started.
bool OpenUrlWithDesktop(const std::string& url);

}  // namespace engine
