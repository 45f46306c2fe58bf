// The silent device for headless runs and tests: plays nothing, keeps every voice's clock.
#pragma once

#include "engine/audio/device.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice() = default;
  ~NullAudioDevice() override { Shutdown(); }
  const char* name() const override { return "null"; }

 protected:
  void OnStart(Sound&) override {}
  void OnHalt(Sound&) override {}
  void OnPause(Sound&) override {}
  void OnGain(Sound&) override {}
  void OnWrapped(Sound&) override {}
};

}  // namespace engine
