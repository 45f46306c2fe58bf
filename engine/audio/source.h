// Sound on scene objects: clip assets loaded from content, and audio sources that play them.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/audio/device.h"
#include "engine/data/asset.h"
#include "engine/scene/object.h"

namespace engine {

// A sound file of the content (".wav" or ".ogg"), referenced by its path without extension.
class AudioClipAsset final : public Asset {
  ENGINE_TYPE(AudioClipAsset, Asset)
 public:
  // Nothing when the file did not decode: the asset still loads (one log line) and plays silently.
  std::shared_ptr<const AudioClip> clip;

  double length() const { return clip ? clip->length() : 0; }
};

// Plays one main clip (play from the start, stop, pause, loop, volume) plus overlapping one-shots.
class AudioSource final : public Component {
  ENGINE_TYPE(AudioSource, Component)
 public:
  AudioClipAsset* clip() const { return clip_.get(); }
  // A different clip stops the main clip; one-shots play on.
  void SetClip(AudioClipAsset* clip);

  void Play();  // from the start, also while playing or paused
  void PlayOneShot(AudioClipAsset* clip, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1

  bool isPlaying() const;  // the main clip, running
  bool isPaused() const;   // the main clip, held by Pause
  double time() const;     // seconds into the main clip; 0 when stopped
  int oneShotCount() const;
  std::string clipName() const { return clip_ ? clip_->name : std::string(); }
  double clipLength() const { return clip_ ? clip_->length() : 0; }

  // A silent source makes no sound from an object that is switched off.
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  Voice& voice();
  void Apply();

  Ref<AudioClipAsset> clip_;
  float volume_ = 1;
  bool loop_ = false;
  std::unique_ptr<Voice> voice_;
};

// The global listener volume, 0 to 1, multiplied into every source of the current world.
float ListenerVolume();
void SetListenerVolume(float volume);

// Registers the audio types and the current world's ".wav" and ".ogg" clip loaders.
void RegisterAudioTypes();

}  // namespace engine
