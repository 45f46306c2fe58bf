/*
 * Reads the command line in one pass from left to right and fills an Options value. Plain flags
 * set a field, while options with a value consume the next argument, so a repeated option keeps
 * its last value. The first bad argument ends the pass with nullopt and a message in `error`. A
 * help request also gives nullopt but leaves `error` empty, which is how main tells exit code 0
 * from 2.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace {
// Accepts only a string that is a number to its last character: "12" passes, while "12x", "+12", "
// 12" and "" fail.
bool ParseInt(const char* s, int& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* UsageText() {
  return "usage: game [--headless] [--frames N] [--data DIR] [--save DIR] [--platform ID|desktop|phone]\n"
         "            [--debug] [--scene NAME] [--script FILE] [--screenshot FILE]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` onto the value, so the loop's own ++i then steps past it.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--frames") {
      const char* v = value();
      if (!v) return std::nullopt;
      // Zero is accepted; negatives are refused, which keeps -1 free to mean no frame limit.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames";
        return std::nullopt;
      }
    } else if (a == "--platform") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string p = v;
      if (p == "desktop") o.platform = 13;
      else if (p == "phone") o.platform = 11;
      else if (!ParseInt(v, o.platform) || o.platform < 0) {
        error = "--platform needs an identifier, \"desktop\" or \"phone\"";
        return std::nullopt;
      }
    } else if (a == "--data" || a == "--save" || a == "--scene" || a == "--script" || a == "--screenshot") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string& field = a == "--data" ? o.data : a == "--save" ? o.save : a == "--scene" ? o.scene
                         : a == "--script" ? o.script : o.screenshot;
      field = v;
    } else if (a == "--help" || a == "-h") {
      error = "";
      return std::nullopt;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}
