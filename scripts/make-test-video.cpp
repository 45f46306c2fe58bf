// make-test-video: writes a generated clip (test media, placeholder launch and ending videos).
//   make-test-video OUT.mp4 [--width W] [--height H] [--seconds S] [--fps F]
//                   [--pattern colours|gradient] [--codec NAME]
// The container follows OUT's extension (.mp4, .mkv, .avi, ...); the codec defaults to mpeg4.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/video/synth.h"

namespace {

// Returns the exit code so that main can report and leave in one statement; 2 marks a bad command
// line, while 1 marks a failed write.
int Usage(const char* why) {
  std::fprintf(stderr,
               "make-test-video: %s\n"
               "usage: make-test-video OUT [--width W] [--height H] [--seconds S] [--fps F]\n"
               "                       [--pattern colours|gradient] [--codec NAME]\n",
               why);
  return 2;
}

// Succeeds only if the whole text is one number: "320" passes, while "320px", "+5" and an empty
// text fail. from_chars ignores the locale, so the decimal sign is always a point.
template <class T>
bool Parse(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  // Options that are not given leave the fields at the values SynthVideo starts with.
  engine::SynthVideo video;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Whatever lacks the leading "--" counts as the output path, including a word with a single
    // dash.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      if (!out.empty()) return Usage("more than one output file");
      out = arg;
      continue;
    }
    // Must come before the ++i below, which would otherwise step past the last argument.
    if (i + 1 >= argc) return Usage("an option lacks its value");
    // The next argument is taken whatever it looks like: in "--width --height" the second word
    // becomes the width's value and fails to parse.
    std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--width") {
      ok = Parse(value, video.width);
    } else if (arg == "--height") {
      ok = Parse(value, video.height);
    } else if (arg == "--seconds") {
      ok = Parse(value, video.seconds);
    } else if (arg == "--fps") {
      ok = Parse(value, video.fps);
    } else if (arg == "--codec") {
      // Not checked here; the name goes to the writer as typed.
      video.codec = value;
    } else if (arg == "--pattern") {
      ok = value == "colours" || value == "colors" || value == "gradient";
      if (value == "gradient") video.pattern = engine::SynthPattern::Gradient;
    } else {
      return Usage("unknown option");
    }
    if (!ok) return Usage("bad option value");
  }
  if (out.empty()) return Usage("no output file");
  // The writer returns an empty string on success and the reason on failure.
  std::string error = engine::WriteSynthVideo(out, video);
  if (!error.empty()) {
    std::fprintf(stderr, "make-test-video: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, %lld frames at %g fps\n", out.c_str(), video.width, video.height,
              static_cast<long long>(engine::SynthFrameCount(video)), video.fps);
  return 0;
}
