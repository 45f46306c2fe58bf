// Marks a ground object with the footstep sounds of its surface (wood, stone, carpet...).
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "framework/audio/SoundConfig.h"

class FootStepSounder : public engine::Behaviour {
  ENGINE_TYPE(FootStepSounder, engine::Behaviour)
 public:
  engine::Ref<SoundConfig> soundConfig;

  SoundConfig* GetSoundConfig() const { return soundConfig.get(); }

  void Reflect(engine::Archive& a) override;
};
