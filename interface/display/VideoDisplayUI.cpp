/*
 * Plays a story node's video in the view and keeps the music paused meanwhile. Display sets up the
 * player and takes the pause; the player's end event starts a routine that gives the music back,
 * shows the options and, when there are none, moves the story on. The holdsMusicPause_ flag ties
 * these paths together, so that the clip's end, a deactivation and a destruction release one pause
 * only once between them.
 */
#include "interface/display/VideoDisplayUI.h"

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "interface/story/StoryUIForm.h"

void VideoDisplayUI::Awake() {
  DisplayUI::Awake();
  rt = GetComponent<engine::RectTransform>();
  if (engine::RectTransform* r = rt.get()) {
    originSize = r->sizeDelta();
    originPos = r->anchoredPosition();
  }
  if (engine::VideoTexture* player = videoPlayer.get()) {
    player->onLoopPointReached.Add({this, &VideoDisplayUI::OnLoopPoint});
    listened_ = player;
  }
}

void VideoDisplayUI::OnDestroy() {
  ReleaseMusic();
  // Unsubscribes from the player that Awake subscribed to, which listened_ keeps even if
  // videoPlayer is pointed elsewhere later.
  if (engine::VideoTexture* player = listened_.get())
    player->onLoopPointReached.Remove({this, &VideoDisplayUI::OnLoopPoint});
}

void VideoDisplayUI::OnDisable() {
  // The end routine dies with the deactivation, so its unpause would never come.
  ReleaseMusic();
  if (engine::VideoTexture* player = videoPlayer.get()) player->Stop();
}

void VideoDisplayUI::ReleaseMusic() {
  if (!holdsMusicPause_) return;
  holdsMusicPause_ = false;
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

void VideoDisplayUI::Display(DisplayNode* node) {
  auto* video = engine::Cast<VideoDisplayNode>(node);
  engine::VideoTexture* player = videoPlayer.get();
  if (!video || !player) return;
  if (player->isPlaying()) player->Stop();
  // A clip that cannot be opened still plays: the player reports the error and then the end.
  player->SetClip(engine::OpenAssetVideo(video->videoClip.get()));
  player->SetAspect(engine::VideoAspect::Stretch);
  if (engine::RectTransform* r = rt.get()) {
    // Falling back to the recorded rectangle keeps one node's custom size from carrying over to
    // the next.
    r->SetSizeDelta(video->customSize ? video->size : originSize);
    r->SetAnchoredPosition(video->customSize ? video->pos : originPos);
  }
  player->Play();
  if (AudioComponent* audio = GameEntry::Audio()) {
    // A second Display before the release must not pause again, since ReleaseMusic unpauses only
    // once.
    if (!holdsMusicPause_) audio->PauseAllMusic();
    holdsMusicPause_ = true;
  }
  const engine::Asset* clip = video->videoClip.get();
  engine::Report("video", clip ? (clip->path().empty() ? clip->name : clip->path()) : "(none)");
}

void VideoDisplayUI::OnLoopPoint() {
  // A further end event before the routine has finished restarts it, so two routines do not both
  // advance the story.
  if (cancelVideoCor.running()) StopRoutine(cancelVideoCor);
  cancelVideoCor = StartRoutine(VideoEnd());
}

engine::Routine VideoDisplayUI::VideoEnd() {
  co_await engine::EndOfFrame();
  ReleaseMusic();
  if (ParentOptionCount() >= 1) {
    ShowOption();
  } else {
    ShowOption();
    if (StoryUIForm* form = ParentUIForm.get()) form->SwitchNextNarrativeNode();
  }
}

void VideoDisplayUI::Reflect(engine::Archive& a) {
  DisplayUI::Reflect(a);
  a("videoPlayer", videoPlayer);
}
