// The silent device for headless runs and tests: plays nothing, keeps every voice's clock, and notes
// every sound started on it so that tests can read what was heard and how loud.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/device.h"

namespace engine {

// One start of a sound, as the output would have received it.
struct PlayedSound {
  std::string clip;  // the clip's name
  float gain = 0;    // voice volume x one-shot scale x listener volume
  float pan = 0;     // -1 left .. 1 right
  bool oneShot = false;
};

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice() = default;
  ~NullAudioDevice() override { Shutdown(); }
  const char* name() const override { return "null"; }

  // Every start since the device was made or last cleared, oldest first.
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 protected:
  void OnStart(Sound& s) override {
    // A run of hours must not grow without end: the older half goes.
    if (played_.size() >= kKeep) played_.erase(played_.begin(), played_.begin() + long(kKeep / 2));
    played_.push_back({s.clip->name(), s.gain, s.pan, s.oneShot});
  }
  void OnHalt(Sound&) override {}
  void OnPause(Sound&) override {}
  void OnGain(Sound&) override {}
  void OnWrapped(Sound&) override {}

 private:
  static constexpr size_t kKeep = 1 << 16;
  std::vector<PlayedSound> played_;
};

}  // namespace engine
