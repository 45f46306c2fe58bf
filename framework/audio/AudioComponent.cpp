/*
 * Plays one-shot sounds on one source, and music on players found by clip name. PlayMusic finds or
 * makes the player, starts it silent and hands it to Fade; StopMusic fades the same player to zero
 * and stops it in the fade's callback. Fade keeps at most one running routine for a source in
 * fades_, and FadeRoutine moves the volume frame by frame. Awake has to run before PlaySound can
 * be heard, since it sets the source.
 */
#include "framework/audio/AudioComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"

AudioComponent* GameEntry::Audio() { return Find<AudioComponent>(); }

namespace {

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as 0

bool Missing(const engine::AudioClipAsset* clip, const char* what) {
  if (clip) return false;
  engine::LogWarning(std::string("audio: ") + what + " was asked for no clip");
  return true;
}

}  // namespace

void AudioComponent::Awake() {
  // A reloaded entry scene brings a second copy: the kept one stays in use.
  for (AudioComponent* other : world().FindAll<AudioComponent>())
    if (other != this && other->object().scene() == &world().keptScene() &&
        object().scene() != &world().keptScene()) {
      // The return that follows is needed: this object is destroyed at once, and the steps below
      // would still use it.
      world().DestroyImmediate(&object());
      return;
    }
  engine::AudioSource* own = GetComponent<engine::AudioSource>();
  source = engine::Ref<engine::AudioSource>(own ? own : object().AddComponent<engine::AudioSource>());
}

float AudioComponent::GlobalVolume() const { return engine::ListenerVolume(); }
void AudioComponent::SetGlobalVolume(float volume) { engine::SetListenerVolume(volume); }

// An entry whose player has been destroyed gives null too, so callers handle it like a name that
// was never registered.
engine::AudioSource* AudioComponent::MusicPlayer(const engine::AudioClipAsset* clip) const {
  if (!clip) return nullptr;
  for (auto& [key, player] : Musics)
    if (key == clip->name) return player.get();
  return nullptr;
}

void AudioComponent::PlaySound(engine::AudioClipAsset* audioClip, float volume) {
  if (Missing(audioClip, "PlaySound")) return;
  if (engine::AudioSource* s = source.get()) s->PlayOneShot(audioClip, volume);
}

void AudioComponent::PlayMusic(engine::AudioClipAsset* clip, float volume, bool loop) {
  if (Missing(clip, "PlayMusic")) return;
  lastPlayedClip = engine::Ref<engine::AudioClipAsset>(clip);
  // A player destroyed behind our back is made again.
  std::erase_if(Musics, [&](const auto& m) { return m.first == clip->name && !m.second; });
  // The purge above has to come first: a dead entry left in the list would be found before the new
  // one of the same name, and the new player would never be reached.
  engine::AudioSource* player = MusicPlayer(clip);
  if (!player) {
    engine::Object* holder = world().CreateObject("Music-" + clip->name, &object());
    player = holder->AddComponent<engine::AudioSource>();
    Musics.emplace_back(clip->name, engine::Ref<engine::AudioSource>(player));
  }
  player->SetLoop(loop);
  player->SetClip(clip);
  // Silenced before Play, so a reused player does not start at the volume its last run left.
  player->SetVolume(0);
  player->Play();
  Fade(player, volume, 1, nullptr);
}

void AudioComponent::FadeMusic(engine::AudioClipAsset* clip, float volume) {
  if (Missing(clip, "FadeMusic")) return;
  if (clip == lastPlayedClip.get()) {
    // Left alone while it sounds; a scene that comes back to the same music after the players
    // were stopped or released would otherwise stay silent.
    engine::AudioSource* player = MusicPlayer(clip);
    if (player && (player->isPlaying() || player->isPaused())) return;
    PlayMusic(clip, volume, true);
    return;
  }
  // Stop comes before play because clips of the same name share a player: the fade that PlayMusic
  // starts then replaces this fade-out, and a Stop still pending never runs.
  if (engine::AudioClipAsset* last = lastPlayedClip.get()) StopMusic(last);
  PlayMusic(clip, volume, true);
}

void AudioComponent::StopMusic(engine::AudioClipAsset* clip) {
  engine::AudioSource* player = MusicPlayer(clip);
  if (!player) return;
  // The callback may run many frames later, so it holds a reference it can test instead of the
  // bare pointer.
  engine::Ref<engine::AudioSource> ref(player);
  Fade(player, 0, 1, [ref] {
    if (engine::AudioSource* p = ref.get()) p->Stop();
  });
}

void AudioComponent::Fade(engine::AudioSource* target, float targetValue, float speed,
                          std::function<void()> callBack) {
  if (!target || !target->alive()) return;
  // Entries are matched by raw pointer and that pointer is never followed; dropping finished fades
  // here keeps the list from growing.
  std::erase_if(fades_, [](const RunningFade& f) { return !f.routine.running(); });
  for (auto it = fades_.begin(); it != fades_.end(); ++it)
    if (it->source == target) {
      StopRoutine(it->routine);
      fades_.erase(it);
      break;
    }
  // A source's volume is 0..1: a target outside would never come within reach.
  engine::RoutineHandle h = StartRoutine(FadeRoutine(engine::Ref<engine::AudioSource>(target),
                                                     Clamp01(targetValue), speed, std::move(callBack)));
  // A routine that is no longer running after its start needs no entry, as there is nothing left
  // to replace.
  if (h.running()) fades_.push_back({target, h});
}

engine::Routine AudioComponent::FadeRoutine(engine::Ref<engine::AudioSource> target, float value, float speed,
                                            std::function<void()> callBack) {
  if (!target) co_return;
  // Each step covers a share of the remaining gap, so the approach slows down and would not land
  // exactly; within 0.1 the loop ends and the exact value is set. At speed 1 with frames of 0.02
  // s, a fade from 0 to 1 goes to 0.02, then 0.0396. A start already within 0.1 jumps straight to
  // the value.
  while (target && std::fabs(target->volume() - value) > 0.1f) {
    float v = target->volume();
    // Clamping the share to 1 keeps a long frame from overshooting: a 2 s frame at speed 1 lands
    // on the target.
    target->SetVolume(v + (value - v) * Clamp01(engine::time().deltaTime * speed));
    co_await engine::NextFrame();
  }
  // Read again because the source may have been destroyed during a wait; the callback is then
  // skipped.
  engine::AudioSource* s = target.get();
  if (!s) co_return;
  s->SetVolume(value);
  if (callBack) callBack();
}

void AudioComponent::StopAllMusic() {
  for (auto& m : Musics)
    if (engine::AudioSource* p = m.second.get()) p->Stop();
}

void AudioComponent::PauseAllMusic() {
  for (auto& m : Musics)
    if (engine::AudioSource* p = m.second.get()) p->Pause();
}

void AudioComponent::UnPauseAllMusic() {
  for (auto& m : Musics)
    if (engine::AudioSource* p = m.second.get()) p->UnPause();
}

void AudioComponent::ReleaseAll() {
  // The list is emptied before the objects go, so MusicPlayer finds none of them from here on.
  // lastPlayedClip stays set, and FadeMusic with that clip then makes a new player.
  auto players = std::move(Musics);
  Musics.clear();
  for (auto it = players.rbegin(); it != players.rend(); ++it)
    if (engine::AudioSource* p = it->second.get()) world().Destroy(&p->object());
}
