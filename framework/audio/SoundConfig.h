// A designer list of sound clips handed out at random or in turn (dialogue ticks, footsteps, side-scrollers).
#pragma once

#include <vector>

#include "engine/audio/source.h"
#include "engine/data/asset.h"

class SoundConfig : public engine::Asset {
  ENGINE_TYPE(SoundConfig, engine::Asset)
 public:
  std::vector<engine::Ref<engine::AudioClipAsset>> clips;
  int index = 0;  // the clip last handed out in turn

  // A uniformly random clip; nothing when the list is empty.
  engine::AudioClipAsset* GetRandomClip() const;
  // Moves on first, so the first call gives the second clip; nothing when the list is empty.
  engine::AudioClipAsset* GetNextClip();

  void Reflect(engine::Archive& a) override;
};
