// Plays a sound effect: designer-wired, or once when created.
#pragma once

#include "engine/audio/source.h"
#include "engine/scene/object.h"

class Sounder final : public engine::Behaviour {
  ENGINE_TYPE(Sounder, engine::Behaviour)
 public:
  engine::Ref<engine::AudioClipAsset> clip;
  bool playOnAwake = false;

  // Once, at full volume, when there is an audio component.
  void PlaySound(engine::AudioClipAsset* targetClip);

  void Awake() override;
  void Reflect(engine::Archive& a) override;
};
