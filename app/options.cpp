#include "app/options.h"

#include <charconv>
#include <cstring>

namespace {
bool ParseInt(const char* s, int& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* UsageText() {
  return "usage: game [--headless] [--frames N] [--data DIR] [--save DIR] [--platform ID|desktop|phone]\n"
         "            [--debug] [--scene NAME] [--script FILE] [--screenshot FILE] [--window WxH]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
    } else if (a == "--window") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string size = v;
      size_t x = size.find('x');
      if (x == std::string::npos || !ParseInt(size.substr(0, x).c_str(), o.width) ||
          !ParseInt(size.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
          o.height > 8192) {
        error = "--window needs a size WIDTHxHEIGHT in pixels, each from 64 to 8192";
        return std::nullopt;
      }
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
