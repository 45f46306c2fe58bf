/*
 * Each component's Start launches a routine that waits for the scene to settle and then asks the
 * audio component to fade in a clip. A missing audio component, an unset clip or an empty list
 * leaves the scene without new music. Both components share one volume check, made while their
 * content is read.
 */
#include "world/sound/BackgroundMusicPlayer.h"

#include "engine/platform/platform.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"

namespace {
// The range test is negated so that NaN, which fails both comparisons, is rejected too.
void CheckVolume(engine::Archive& a, float volume) {
  if (a.reading() && !(volume >= 0.0f && volume <= 1.0f)) a.Fail("volume", "must be between 0 and 1");
}
}  // namespace

void BackgroundMusicPlayer::Start() { StartRoutine(PlayMusic()); }

engine::Routine BackgroundMusicPlayer::PlayMusic() {
  co_await engine::EndOfFrame();
  if (AudioComponent* audio = GameEntry::Audio()) audio->StopAllMusic();
  co_await engine::NextFixedStep();
  co_await engine::EndOfFrame();
  // Fetched afresh, since two waits separate this from the stop above.
  AudioComponent* audio = GameEntry::Audio();
  if (audio && music) audio->FadeMusic(music.get(), volume);
}

void BackgroundMusicPlayer::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("music", music);
  a("volume", volume);
  CheckVolume(a, volume);
}

void RandomBackgroundMusicPlayer::Start() { StartRoutine(PlayMusic()); }

engine::Routine RandomBackgroundMusicPlayer::PlayMusic() {
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
  co_await engine::EndOfFrame();
  AudioComponent* audio = GameEntry::Audio();
  if (!audio || musicClips.empty()) co_return;
  // Relies on Range leaving out its upper bound: three clips must give 0, 1 or 2.
  engine::AudioClipAsset* clip = musicClips[engine::Random::Get().Range(0, int(musicClips.size()))].get();
  if (clip) audio->FadeMusic(clip, volume);
}

void RandomBackgroundMusicPlayer::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("musicClips", musicClips);
  a("volume", volume);
  CheckVolume(a, volume);
}
