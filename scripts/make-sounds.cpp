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
  double decay = 0;  // knocks and steps die away
  float noise = 0;   // and are mostly noise
};

// Short one-shots as WAV, looping music as Ogg Vorbis.
constexpr Sound kSounds[] = {
    {"sound/Click.wav", 0.08, 880, 1, 0.4f},
    {"sound/Typing.wav", 0.03, 1320, 1, 0.25f},
    {"sound/Notice.wav", 0.25, 660, 1, 0.4f},
    {"music/MainMenu.ogg", 8.0, 220, 2, 0.25f},
    {"music/Game.ogg", 8.0, 196, 2, 0.25f},
    {"music/Ending.ogg", 6.0, 262, 2, 0.25f},
    // The room's rain: a low hum under a steady hiss.
    {"music/rain.ogg", 8.0, 98, 2, 0.2f, 0, 0.7f},
    // Footsteps by ground: a wooden floor knocks low and hollow, stone clicks high and short, carpet
    // only shuffles; the plain steps are for ground of no known kind.
    {"sound/footstep/Wood1.wav", 0.12, 180, 1, 0.5f, 35, 0.35f},
    {"sound/footstep/Wood2.wav", 0.12, 200, 1, 0.5f, 35, 0.35f},
    {"sound/footstep/Wood3.wav", 0.12, 220, 1, 0.5f, 35, 0.35f},
    {"sound/footstep/Stone1.wav", 0.09, 420, 1, 0.45f, 60, 0.6f},
    {"sound/footstep/Stone2.wav", 0.09, 460, 1, 0.45f, 60, 0.6f},
    {"sound/footstep/Stone3.wav", 0.09, 500, 1, 0.45f, 60, 0.6f},
    {"sound/footstep/Carpet1.wav", 0.15, 110, 1, 0.25f, 25, 0.8f},
    {"sound/footstep/Carpet2.wav", 0.15, 125, 1, 0.25f, 25, 0.8f},
    {"sound/footstep/Step1.wav", 0.1, 150, 1, 0.4f, 40, 0.5f},
    {"sound/footstep/Step2.wav", 0.1, 165, 1, 0.4f, 40, 0.5f},
    // Something knocked over or dropped.
    {"sound/impact/Knock1.wav", 0.25, 95, 1, 0.6f, 18, 0.4f},
    {"sound/impact/Knock2.wav", 0.25, 120, 1, 0.6f, 18, 0.4f},
    {"sound/impact/Knock3.wav", 0.25, 140, 1, 0.6f, 18, 0.4f},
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
    tone.decay = s.decay;
    tone.noise = s.noise;
    const std::string path = out.string();
    const bool ok =
        EndsWith(path, ".ogg") ? engine::WriteToneOgg(path, tone) : engine::WriteToneWav(path, tone);
    std::cout << (ok ? "wrote " : "FAILED ") << path << "\n";
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
