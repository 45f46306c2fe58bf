#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/world.h"

extern char** environ;

namespace engine {

Platform& Platform::Get() { return World::current().Static<Platform>(); }
Random& Random::Get() { return World::current().Static<Random>(); }

int Random::Range(int min, int max) {
  // The upper bound is exclusive: Range(0, 3) yields 0, 1 or 2, while an empty or reversed range
  // yields min.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

namespace {
DateTime FromTm(const std::tm& t) {
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
}  // namespace

DateTime SystemLocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return FromTm(t);
}

DateTime SystemUtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return FromTm(t);
}

DateTime Platform::LocalNow() const { return localNow ? localNow() : SystemLocalNow(); }
DateTime Platform::UtcNow() const { return utcNow ? utcNow() : SystemUtcNow(); }

bool Platform::OpenUrl(const std::string& url) const {
  if (openUrl) return openUrl(url);
  // An address can carry identifiers of the SDKs' settings, so only the fact is logged.
  if (headless) {
    LogInfo("url: a web page would open here");
    return true;
  }
  return OpenUrlWithDesktop(url);
}

bool OpenUrlWithDesktop(const std::string& url) {
  // Only web addresses: anything else could make the opener run a local file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    LogWarning("refused to open a non-web address");
    return false;
  }
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    LogInfo("no browser to open the web page");
    return false;
  }
  // Reap it in the background so no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
