/*
 * Connects scene components to device voices. A source holds its own clip, loop and volume, and
 * makes its voice on first need, when Apply copies those settings over. Until then queries report
 * silence, and stopping, pausing or changing loop or volume creates nothing.
 */
#include "engine/audio/source.h"

#include "engine/audio/spatial.h"
#include "engine/audio/system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as 0

std::unique_ptr<Entity> LoadClip(const std::string& file, ContentSource& source) {
  auto asset = std::make_unique<AudioClipAsset>();
  if (auto local = source.LocalFile(file))
    asset->clip = AudioClip::Load(local->string());  // logs its own line when the file does not decode
  else
    LogError("audio: cannot load clip '" + file + "': not a file on disk");
  return asset;
}

std::shared_ptr<const AudioClip> DataOf(AudioClipAsset* asset) { return asset ? asset->clip : nullptr; }

}  // namespace

Voice& AudioSource::voice() {
  if (!voice_) {
    voice_ = AudioSystem::Get().device().CreateVoice();
    Apply();
  }
  return *voice_;
}

void AudioSource::Apply() {
  // Needs an existing voice: voice() calls this just after creating one, and Reflect checks first.
  voice_->SetClip(DataOf(clip_.get()));
  voice_->SetLoop(loop_);
  voice_->SetVolume(volume_);
}

void AudioSource::SetClip(AudioClipAsset* clip) {
  // Stored before voice() is called, so a voice created there already receives the new clip and
  // the second SetClip changes nothing.
  clip_ = Ref<AudioClipAsset>(clip);
  voice().SetClip(DataOf(clip));
}

void AudioSource::Play() { voice().Play(); }

void AudioSource::PlayOneShot(AudioClipAsset* clip, float volumeScale) {
  if (!clip) {
    LogWarning("audio: '" + name() + "' was asked to play no clip");
    return;
  }
  // An asset whose file did not decode passes the check above with null data, which the voice
  // ignores.
  voice().PlayOneShot(clip->clip, volumeScale);
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
}
void AudioSource::Pause() {
  if (voice_) voice_->Pause();
}
void AudioSource::UnPause() {
  if (voice_) voice_->UnPause();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLoop(loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (voice_) voice_->SetVolume(volume_);
}

bool AudioSource::isPlaying() const { return voice_ && voice_->IsPlaying(); }

bool AudioSource::isPaused() const {
  if (!voice_) return false;
  // Only the main clip counts, so paused one-shots alone give false.
  for (const Sound& s : voice_->sounds())
    if (!s.oneShot) return s.paused;
  return false;
}

double AudioSource::time() const { return voice_ ? voice_->time() : 0; }
int AudioSource::oneShotCount() const { return voice_ ? voice_->OneShotCount() : 0; }

// Ends one-shots as well, and the position is lost: a later Play starts from the beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(Archive& a) {
  Component::Reflect(a);
  a("clip", clip_);
  a("volume", volume_);
  a("loop", loop_);
  // Loading writes the fields directly, past SetVolume, so the range is restored here: 1.5 becomes
  // 1. An existing voice then takes over the loaded settings.
  if (a.reading()) {
    volume_ = Clamp01(volume_);
    if (voice_) Apply();
  }
}

float ListenerVolume() { return AudioSystem::Get().device().listenerVolume(); }
void SetListenerVolume(float volume) { AudioSystem::Get().device().SetListenerVolume(volume); }

void RegisterAudioTypes() {
  Types::Register<AudioClipAsset>();
  Types::Register<AudioSource>();
  Types::Register<AudioListener>();
  Assets& assets = Assets::Get();
  assets.RegisterLoader(".wav", LoadClip);
  assets.RegisterLoader(".ogg", LoadClip);
}

}  // namespace engine
