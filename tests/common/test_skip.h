// When a test may skip. In CI (CI=true) a skip fails the run unless its reason is one the machine really
// has: no display, which the sanitizer run has on purpose (its GL driver keeps memory the leak checker
// would report).
#pragma once

#include <cstdlib>
#include <string_view>

namespace test_skip {

// The reason a window test gives; its message starts with this.
inline constexpr std::string_view kNoDisplay = "no display";

inline bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Whether a skip with this message is justified on a machine with or without a display.
inline bool Allowed(std::string_view message, bool hasDisplay) {
  while (!message.empty() && (message.front() == ' ' || message.front() == '\n')) message.remove_prefix(1);
  return !hasDisplay && message.substr(0, kNoDisplay.size()) == kNoDisplay;
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace test_skip
