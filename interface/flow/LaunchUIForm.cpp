/*
 * Plays the launch clip into a texture and tells the start-up when it is over. OnOpen readies the
 * texture, listens for the clip's end and starts playback; the end handler then leads to Finish,
 * which fires the completion event and closes the form. A missing player or clip goes straight to
 * Finish, so the event is fired on that path too.
 */
#include "interface/flow/LaunchUIForm.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

void LaunchUIForm::OnOpen() {
  VideoPlayback* player = videoPlayer.get();
  VideoClipAsset* clip = launchVideo.get();
  if (!player || !clip) {
    // The start-up waits for this notice; without a clip there is nothing to wait for.
    engine::LogWarning("launch video: no player or clip; the launch goes on without it");
    Finish();
    return;
  }
  const int width = clip->clip ? clip->clip->width() : 0;
  const int height = clip->clip ? clip->clip->height() : 0;
  engine::Texture2D* target = renderTexture.get();
  // An existing target is reused when its size matches: a 1920x1080 clip keeps a 1920x1080 texture
  // but replaces a 1280x720 one. A clip of unknown size (0) keeps whatever target there is.
  if (width > 0 && height > 0 && (!target || target->width() != width || target->height() != height)) {
    target = engine::Texture2D::Create(engine::TransparentImage(width, height), "LaunchVideo");
    renderTexture = target;
  }
  player->targetTexture = target;
  player->SetLooping(false);
  if (engine::RawImage* image = displayImage.get()) image->SetTexture(target);
  // Drops the handler of an earlier opening, so one end of the clip does not run OnVideoEnd twice.
  if (VideoPlayback* old = listened_.get()) old->loopPointReached.Remove({this, &LaunchUIForm::OnVideoEnd});
  player->loopPointReached.Add({this, &LaunchUIForm::OnVideoEnd});
  listened_ = player;
  player->SetClip(clip);
  player->Play();
  engine::Report("video", clip->path().empty() ? clip->name : clip->path());
}

void LaunchUIForm::OnVideoEnd(VideoPlayback* player) {
  if (player) player->loopPointReached.Remove({this, &LaunchUIForm::OnVideoEnd});
  listened_.Reset();
  Finish();
}

void LaunchUIForm::Finish() {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(LaunchVideoCompletedEventArgs());
  Close();
}

void LaunchUIForm::OnDestroy() {
  if (VideoPlayback* player = listened_.get())
    player->loopPointReached.Remove({this, &LaunchUIForm::OnVideoEnd});
}

void LaunchUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("displayImage", displayImage);
  a("videoPlayer", videoPlayer);
  a("launchVideo", launchVideo);
}
