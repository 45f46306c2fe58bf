/*
 * Hands a clip to the audio component at full volume, on request or from Awake when playOnAwake is
 * set; a null clip is ignored.
 */
#include "world/sound/Sounder.h"

#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"

void Sounder::PlaySound(engine::AudioClipAsset* targetClip) {
  if (!targetClip) return;
  if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(targetClip, 1.0f);
}

void Sounder::Awake() {
  if (playOnAwake) PlaySound(clip.get());
}

void Sounder::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("clip", clip);
  a("playOnAwake", playOnAwake);
}
