// Writes generated sine beeps as sound files, for tests and for the game's placeholder sounds.
#pragma once

#include <string>

namespace engine {

struct Tone {
  double seconds = 0.5;
  double pitch = 440;     // Hz
  int frequency = 44100;  // samples per second
  int channels = 1;       // 1 or 2
  float amplitude = 0.5f;
};

// 16-bit PCM WAV with exactly round(seconds x frequency) frames; false and a log line on failure.
bool WriteToneWav(const std::string& path, const Tone& tone);
// Ogg Vorbis with the same frame count; false and a log line on failure.
bool WriteToneOgg(const std::string& path, const Tone& tone);

}  // namespace engine
