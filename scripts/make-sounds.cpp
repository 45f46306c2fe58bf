// Writes the game's placeholder sounds and music (sine tones) into the content folder.
//   make-sounds [CONTENT_DIR]   (default: content)
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/audio/tone.h"

namespace {

struct Sound {
  const char* file;  // relative to <content>/audio
  double seconds;
  double pitch;
  int channels;
  float amplitude;
};

// Short one-shots as WAV, looping music as Ogg Vorbis.
constexpr Sound kSounds[] = {
    {"sound/Click.wav", 0.08, 880, 1, 0.4f},  {"sound/Typing.wav", 0.03, 1320, 1, 0.25f},
    {"sound/Notice.wav", 0.25, 660, 1, 0.4f}, {"music/MainMenu.ogg", 8.0, 220, 2, 0.25f},
    {"music/Game.ogg", 8.0, 196, 2, 0.25f},   {"music/Ending.ogg", 6.0, 262, 2, 0.25f},
};

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string x = suffix;
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(argc > 1 ? argv[1] : "content") / "audio";
  int failures = 0;
  for (const Sound& s : kSounds) {
    const fs::path out = root / s.file;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    engine::Tone tone;
    tone.seconds = s.seconds;
    tone.pitch = s.pitch;
    tone.channels = s.channels;
    tone.amplitude = s.amplitude;
    const std::string path = out.string();
    const bool ok =
        EndsWith(path, ".ogg") ? engine::WriteToneOgg(path, tone) : engine::WriteToneWav(path, tone);
    std::cout << (ok ? "wrote " : "FAILED ") << path << "\n";
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
