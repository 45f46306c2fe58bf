// Writes generated sine beeps (or noisy knocks) as sound files, for tests and the game's placeholder sounds.
#pragma once

#include <string>

namespace engine {

struct Tone {
  double seconds = 0.5;
  double pitch = 440;     // Hz
  int frequency = 44100;  // samples per second
  int channels = 1;       // 1 or 2
  float amplitude = 0.5f;
  double decay = 0;  // per second: dies away as exp(-decay x t), for knocks and steps (0: steady)
  float noise = 0;   // 0..1: the share of white noise mixed into the sine (the same on every run)
};

// 16-bit PCM WAV with exactly round(seconds x frequency) frames; false and a log line on failure.
bool WriteToneWav(const std::string& path, const Tone& tone);
// Ogg Vorbis with the same frame count; false and a log line on failure.
bool WriteToneOgg(const std::string& path, const Tone& tone);

}  // namespace engine
