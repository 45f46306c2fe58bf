// A scene's music, started once the scene has settled: the end of its first frame, a physics step and
// another end of frame later.
#pragma once

#include <vector>

#include "engine/audio/source.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

// Silences every music first, at the end of the first frame, then fades its own in.
class BackgroundMusicPlayer final : public engine::Behaviour {
  ENGINE_TYPE(BackgroundMusicPlayer, engine::Behaviour)
 public:
  engine::Ref<engine::AudioClipAsset> music;
  float volume = 0.15f;

  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine PlayMusic();
};

// Fades in one of its clips, chosen at random; leaves the music already playing to the cross-fade.
class RandomBackgroundMusicPlayer final : public engine::Behaviour {
  ENGINE_TYPE(RandomBackgroundMusicPlayer, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::AudioClipAsset>> musicClips;
  float volume = 0.15f;

  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine PlayMusic();
};
