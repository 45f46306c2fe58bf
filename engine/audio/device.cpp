/*
 * Keeps the clock and state of each sound and reports changes to the backend through its hooks. A
 * voice enters its device's list when built and leaves it when destroyed, and Update walks that
 * list to advance the clocks. A sound's end is decided here from the clip's length, not by the
 * backend. A voice that outlives its device has a null device pointer and no sounds, and starting
 * one then does nothing.
 */
#include "engine/audio/device.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame deltas are sums of binary fractions; a sound this close to its end has reached it.
constexpr double kEndSlack = 1e-9;

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as 0

}  // namespace

// --- Voice ---

Voice::Voice(Key, AudioDevice* device) : device_(device) { device_->voices_.push_back(this); }

Voice::~Voice() {
  if (!device_) return;
  HaltAll();
  auto& all = device_->voices_;
  all.erase(std::find(all.begin(), all.end(), this));
}

Sound* Voice::Main() {
  for (auto& s : sounds_)
    if (!s.oneShot) return &s;
  return nullptr;
}

void Voice::HaltAll() {
  // The hooks run before the sounds are cleared, while the backend can still read each one's
  // handle.
  if (device_)
    for (auto& s : sounds_) device_->OnHalt(s);
  sounds_.clear();
}

void Voice::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves the main clip playing where it is.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (Sound* main = Main()) {
    device_->OnHalt(*main);
    sounds_.erase(sounds_.begin() + (main - sounds_.data()));
  }
}

void Voice::Play() {
  if (!device_ || !clip_) return;
  if (Sound* main = Main()) {
    device_->OnHalt(*main);
    sounds_.erase(sounds_.begin() + (main - sounds_.data()));
  }
  Sound s;
  s.clip = clip_;
  s.loop = loop_;
  s.gain = volume_ * device_->listener_;
  // The main clip goes in front, ahead of the one-shots. The hook gets the stored element, so a
  // handle the backend writes into it is kept.
  sounds_.insert(sounds_.begin(), std::move(s));
  device_->OnStart(sounds_.front());
}

void Voice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale, float pan) {
  if (!device_ || !clip) return;
  Sound s;
  s.clip = std::move(clip);
  s.scale = Clamp01(volumeScale);
  s.pan = pan > -1 ? (pan < 1 ? pan : 1) : (pan <= -1 ? -1 : 0);  // NaN reads as centre
  s.gain = volume_ * s.scale * device_->listener_;
  s.oneShot = true;
  sounds_.push_back(std::move(s));
  device_->OnStart(sounds_.back());
}

void Voice::Stop() { HaltAll(); }

void Voice::Pause() {
  // No device check is needed: a detached voice has no sounds, so the hook is not reached.
  for (auto& s : sounds_) {
    if (s.paused) continue;
    s.paused = true;
    device_->OnPause(s);
  }
}

void Voice::UnPause() {
  for (auto& s : sounds_) {
    if (!s.paused) continue;
    s.paused = false;
    device_->OnPause(s);
  }
}

void Voice::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  // Takes effect at the main clip's end: it wraps or it stops.
  if (Sound* main = Main()) main->loop = loop;
}

void Voice::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  Regain();
}

void Voice::Regain() {
  if (!device_) return;
  for (auto& s : sounds_) {
    // With volume 0.5, scale 0.5 and listener volume 0.8 the gain is 0.2. The main clip keeps
    // scale 1.
    const float gain = volume_ * s.scale * device_->listener_;
    if (gain == s.gain) continue;
    s.gain = gain;
    device_->OnGain(s);
  }
}

bool Voice::IsPlaying() const {
  for (const auto& s : sounds_)
    if (!s.oneShot) return !s.paused;
  return false;
}

double Voice::time() const {
  for (const auto& s : sounds_)
    if (!s.oneShot) return s.time;
  return 0;
}

int Voice::OneShotCount() const {
  return int(std::count_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return s.oneShot; }));
}

void Voice::Advance(double dt) {
  for (size_t i = 0; i < sounds_.size();) {
    Sound& s = sounds_[i];
    if (s.paused) {
      ++i;
      continue;
    }
    const double length = s.clip->length();
    s.time += dt;
    if (s.time < length - kEndSlack) {
      ++i;
      continue;
    }
    if (s.loop) {
      // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 + 0.3 gives 2.2 and
      // wraps to 0.2. A remainder within the slack of the end counts as 0.
      s.time = std::fmod(s.time, length);
      if (s.time > length - kEndSlack) s.time = 0;
      device_->OnWrapped(s);
      ++i;
      continue;
    }
    device_->OnHalt(s);
    // The next sound moves into slot i, so i is not advanced.
    sounds_.erase(sounds_.begin() + long(i));
  }
}

// --- AudioDevice ---

AudioDevice::~AudioDevice() {
  // A backend that forgot Shutdown: its hooks are gone, so only detach.
  for (Voice* v : voices_) {
    v->sounds_.clear();
    v->device_ = nullptr;
  }
}

void AudioDevice::Shutdown() {
  for (Voice* v : voices_) {
    // Must come before the pointer is cleared, since HaltAll calls no hooks without a device.
    v->HaltAll();
    v->device_ = nullptr;
  }
  voices_.clear();
}

std::unique_ptr<Voice> AudioDevice::CreateVoice() { return std::make_unique<Voice>(Voice::Key{}, this); }

void AudioDevice::Update(double dt) {
  // Zero, negative and NaN deltas fail the first test; an infinite one would turn a looping clip's
  // time into NaN.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  for (Voice* v : voices_) v->Advance(dt);
}

void AudioDevice::SetListenerVolume(float volume) {
  listener_ = Clamp01(volume);
  for (Voice* v : voices_) v->Regain();
}

}  // namespace engine
