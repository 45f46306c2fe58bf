/*
 * Keeps one audio system per world, made on first request and registered with that world. Get and
 * Install both go through Slot, and a silent device stands in until a real one is installed, so
 * callers needn't check for missing output.
 */
#include "engine/audio/system.h"

#include "engine/audio/null_device.h"

namespace engine {
namespace {

struct AudioSlot {
  std::unique_ptr<AudioSystem> system;
};

AudioSystem& Slot(World& world) {
  auto& slot = world.Static<AudioSlot>();
  if (!slot.system) {
    slot.system = std::make_unique<AudioSystem>(world);
    world.AddSystem(slot.system.get());
  }
  return *slot.system;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
  AudioSystem& s = Slot(World::current());
  if (!s.device_) s.device_ = std::make_unique<NullAudioDevice>();
  return s;
}

AudioSystem& AudioSystem::Install(std::unique_ptr<AudioDevice> device) {
  AudioSystem& s = Slot(World::current());
  // The voice came from the old device, so it is released before the next line destroys that
  // device; pointVoice() makes a new one on demand.
  s.pointVoice_.reset();
  s.device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  return s;
}

Voice& AudioSystem::pointVoice() {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
  if (!pointVoice_) pointVoice_ = device_->CreateVoice();
  return *pointVoice_;
}

void AudioSystem::EndFrame() {
  if (device_) device_->Update(world_.time.unscaledDeltaTime);
}

}  // namespace engine
