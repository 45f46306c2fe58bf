/*
 * Hands out clips from one list, at random or by stepping a wrapping index that is reflected along
 * with the list.
 */
#include "framework/audio/SoundConfig.h"

#include "engine/platform/platform.h"

engine::AudioClipAsset* SoundConfig::GetRandomClip() const {
  if (clips.empty()) return nullptr;
  return clips[size_t(engine::Random::Get().Range(0, int(clips.size())))].get();
}

engine::AudioClipAsset* SoundConfig::GetNextClip() {
  if (clips.empty()) return nullptr;
  const int n = int(clips.size());
  // With three clips, index 2 moves to 0 and a stored -5 moves to 2.
  index = ((index + 1) % n + n) % n;  // a stored index out of range still lands in the list
  return clips[size_t(index)].get();
}

void SoundConfig::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  a("clips", clips);
  a("index", index);
}
