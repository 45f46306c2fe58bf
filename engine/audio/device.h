// Audio output: a device that mixes voices, and the voices that audio sources play through.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

class AudioDevice;

// One sounding instance on a voice: its main clip or one of its one-shots.
struct Sound {
  std::shared_ptr<const AudioClip> clip;
  double time = 0;    // seconds into the clip
  float scale = 1;    // a one-shot's own volume factor
  float gain = 0;     // what the output uses: voice volume x scale x listener volume
  float pan = 0;      // -1 full left, 0 centre, 1 full right (positional one-shots)
  bool loop = false;  // only the main clip loops
  bool paused = false;
  bool oneShot = false;
  int handle = -1;  // the backend's (an output channel)
};

// What one audio source plays through: a main clip (play, stop, pause, loop) plus overlapping one-shots.
// Time follows the device's Update calls, which carry unscaled frame time.
class Voice {
 public:
  class Key {
    friend class AudioDevice;
    Key() = default;
  };
  Voice(Key, AudioDevice* device);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // A different clip stops the main clip; its one-shots play on.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  void Play();  // the main clip from the start, also when it is playing or paused
  // `pan` places it between the speakers (-1 left, 1 right), fixed for the sound's life.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1, float pan = 0);
  void Stop();     // the main clip and every one-shot; time goes back to 0
  void Pause();    // freezes everything now sounding
  void UnPause();  // resumes what Pause froze

  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  void SetVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_; }

  bool IsPlaying() const;  // the main clip, running (not paused)
  double time() const;     // the main clip's position; 0 when stopped
  int OneShotCount() const;
  // The main clip first (while playing or paused), then one-shots in start order.
  const std::vector<Sound>& sounds() const { return sounds_; }

 private:
  friend class AudioDevice;
  Sound* Main();
  void Advance(double dt);
  void Regain();
  void HaltAll();

  AudioDevice* device_;
  std::shared_ptr<const AudioClip> clip_;
  std::vector<Sound> sounds_;
  float volume_ = 1;
  bool loop_ = false;
};

// Output backend. Keeps every voice's clock: Update(dt) once per frame with the real (unscaled, uncapped)
// frame delta, since sound hardware goes on playing while the game's time scale is 0.
class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  virtual const char* name() const = 0;

  std::unique_ptr<Voice> CreateVoice();
  void Update(double dt);

  // The global listener volume, multiplied into every voice; clamped to 0..1.
  void SetListenerVolume(float volume);
  float listenerVolume() const { return listener_; }

  int voiceCount() const { return int(voices_.size()); }

 protected:
  AudioDevice() = default;
  // Every backend's destructor calls this first, while its hooks still work.
  void Shutdown();

  // Backend hooks, called as the voices' state changes.
  virtual void OnStart(Sound& sound) = 0;  // from the clip's start
  virtual void OnHalt(Sound& sound) = 0;   // the sound is done (stopped or reached its end)
  virtual void OnPause(Sound& sound) = 0;  // sound.paused tells which way
  virtual void OnGain(Sound& sound) = 0;
  virtual void OnWrapped(Sound& sound) = 0;  // a looping sound went past its end and starts over

 private:
  friend class Voice;
  std::vector<Voice*> voices_;
  float listener_ = 1;
};

}  // namespace engine
