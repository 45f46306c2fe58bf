/*
 * Sends each message to the innermost capture and to standard error, with one mutex over the
 * current capture and the print level. Captures form a stack through `previous_`, so they must be
 * destroyed in reverse order of creation.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
LogCapture* g_capture = nullptr;
LogLevel g_printLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(g_mutex);
  // Relies on the enumeration's order, Info lowest and Error highest.
  bool print = level >= g_printLevel;
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(message)});
    print = print && g_capture->echo_;
  }
  // The explicit length is needed because a string_view may lack a terminating null.
  if (print) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  std::lock_guard lock(g_mutex);
  previous_ = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_mutex);
  g_capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void SetLogPrintLevel(LogLevel level) {
  std::lock_guard lock(g_mutex);
  g_printLevel = level;
}

}  // namespace engine
