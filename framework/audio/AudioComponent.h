// Sound for the whole game: one-shots on its own source, and one music player per clip name with fades.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/source.h"
#include "framework/base/ComponentBase.h"

class AudioComponent final : public ComponentBase {
  ENGINE_TYPE(AudioComponent, ComponentBase)
 public:
  engine::Ref<engine::AudioSource> source;  // one-shot sounds
  engine::Ref<engine::AudioClipAsset> lastPlayedClip;
  // Clip name -> its player, in registration order; clips with the same name share one player.
  std::vector<std::pair<std::string, engine::Ref<engine::AudioSource>>> Musics;

  float GlobalVolume() const;
  void SetGlobalVolume(float volume);
  int MusicCount() const { return int(Musics.size()); }

  void PlaySound(engine::AudioClipAsset* audioClip, float volume);
  // Restarts the clip's player from silence and fades it to `volume`.
  void PlayMusic(engine::AudioClipAsset* clip, float volume, bool loop);
  // Cross-fades from the last played clip to a looping `clip`. The last clip itself is left alone
  // while its player plays (or is paused), and played again once it has stopped.
  void FadeMusic(engine::AudioClipAsset* clip, float volume);
  // Fades the clip's player out, then stops it; the player stays registered.
  void StopMusic(engine::AudioClipAsset* clip);
  // Moves the source's volume toward the target each frame; a new fade on a source replaces the
  // one under way (whose callback is then never called).
  void Fade(engine::AudioSource* source, float targetValue, float speed, std::function<void()> callBack);
  void StopAllMusic();
  void PauseAllMusic();
  void UnPauseAllMusic();
  // Destroys every player, the most recently registered first.
  void ReleaseAll();

  // The player registered for the clip's name, or nothing.
  engine::AudioSource* MusicPlayer(const engine::AudioClipAsset* clip) const;

  // Creation step: finds or adds its own source. It keeps nothing across loads itself.
  void Awake() override;

 private:
  engine::Routine FadeRoutine(engine::Ref<engine::AudioSource> source, float target, float speed,
                              std::function<void()> callBack);

  struct RunningFade {
    const engine::AudioSource* source;
    engine::RoutineHandle routine;
  };
  std::vector<RunningFade> fades_;
};
