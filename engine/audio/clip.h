// Audio clips: a sound file's facts (name, length, format) read without an audio device, and its samples on
// demand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decoded samples, interleaved, in the file's own rate and channel count.
struct Pcm {
  uint16_t format = 0;  // an SDL audio format code (AUDIO_S16LSB, AUDIO_F32LSB, ...)
  int channels = 0;
  int frequency = 0;
  std::vector<uint8_t> bytes;
};

// One sound file (WAV or Ogg Vorbis). Immutable once loaded; shared by every voice that plays it.
class AudioClip {
 public:
  enum class Kind { Wav, OggVorbis };

  // Reads the file's header facts; nothing and a log line naming the file when it is missing or not a sound.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);

  const std::string& name() const { return name_; }  // file stem
  const std::string& path() const { return path_; }
  Kind kind() const { return kind_; }
  double length() const { return double(frames_) / double(frequency_); }  // seconds
  int64_t frames() const { return frames_; }                              // samples per channel
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  // Decodes the whole file again (backends that output sound call this once per clip); nothing on failure.
  std::optional<Pcm> Decode() const;

  // Public for make_shared; use Load.
  AudioClip(std::string path, std::string name, Kind kind, int64_t frames, int channels, int frequency);

 private:
  std::string path_;
  std::string name_;
  Kind kind_;
  int64_t frames_;
  int channels_;
  int frequency_;
};

// Loads each path once: asking again for the same file gives the same clip object.
// Clips stay loaded until Clear, so identity comparisons between clips hold for the whole run.
class ClipCache {
 public:
  std::shared_ptr<const AudioClip> Load(const std::string& path);
  void Clear() { clips_.clear(); }
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
