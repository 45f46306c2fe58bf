// The world's audio output, and the frame hook that keeps its voices' clocks.
#pragma once

#include <memory>

#include "engine/audio/device.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSystem final : public System {
 public:
  // The current world's; made with the silent device on first use when none was installed.
  static AudioSystem& Get();
  // Makes `device` the current world's output (nothing: the silent device). Install it before
  // scenes are loaded: sources made earlier keep voices of the old device, which then go quiet.
  static AudioSystem& Install(std::unique_ptr<AudioDevice> device);

  AudioDevice& device() { return *device_; }
  // The voice that sounds heard from a point of the scene play on (made on first use).
  Voice& pointVoice();

  // Sound hardware goes on while the game's time scale is 0, so the clocks follow real time.
  void EndFrame() override;

  explicit AudioSystem(World& world) : world_(world) {}

 private:
  World& world_;
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Voice> pointVoice_;  // goes before its device
};

}  // namespace engine
