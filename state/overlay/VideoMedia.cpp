/*
 * Loads video files as clip assets and plays them into a texture. VideoPlayback makes its player
 * on first need and keeps clip and looping itself, so both can be set before a player exists. Each
 * Update advances the player and copies a changed picture to the target texture; the player's loop
 * point is passed on through loopPointReached.
 */
#include "state/overlay/VideoMedia.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

engine::Texture2D* MakeVideoTexture(const char* name) {
  return engine::Texture2D::Create(engine::TransparentImage(kVideoTextureSize, kVideoTextureSize), name);
}

void ClearVideoTexture(engine::Texture2D* texture) {
  if (!texture) return;
  // Keeps the texture's own size, so 640 by 360 stays that; a side of 0 takes kVideoTextureSize.
  const int width = texture->width() > 0 ? texture->width() : kVideoTextureSize;
  const int height = texture->height() > 0 ? texture->height() : kVideoTextureSize;
  texture->SetImage(engine::TransparentImage(width, height));
}

namespace {

std::unique_ptr<engine::Entity> LoadVideoClip(const std::string& file, engine::ContentSource& source) {
  auto asset = std::make_unique<VideoClipAsset>();
  if (auto local = source.LocalFile(file)) {
    auto clip = std::make_shared<engine::VideoClip>(engine::VideoClip::Open(local->string()));
    // A clip that fails to open is still stored, with its error logged, whereas a file not on disk
    // leaves the asset's clip null. Code using the asset therefore has to test the clip.
    if (!clip->ok()) engine::LogError("video: '" + file + "' cannot be played: " + clip->error());
    asset->clip = std::move(clip);
  } else {
    engine::LogError("video: cannot load clip '" + file + "': not a file on disk");
  }
  return asset;
}

}  // namespace

void AddVideoLoaders(engine::Assets& assets) {
  for (const char* ext : {".mp4", ".mkv", ".webm", ".avi", ".mov"}) assets.RegisterLoader(ext, LoadVideoClip);
}

VideoPlayback::VideoPlayback() = default;
VideoPlayback::~VideoPlayback() = default;

engine::VideoPlayer& VideoPlayback::player() {
  if (!player_) {
    // Headless runs keep the clock only: no pictures are decoded.
    player_ = std::make_unique<engine::VideoPlayer>(
        engine::Platform::Get().headless ? engine::VideoMode::Headless : engine::VideoMode::Async);
    // The bare this holds because the player is owned by this object.
    player_->onLoopPointReached = [this](engine::VideoPlayer&) { OnLoopPoint(); };
    // Applies a looping choice made before the player existed.
    player_->SetLooping(looping_);
  }
  return *player_;
}

void VideoPlayback::SetClip(VideoClipAsset* clip) {
  clip_ = engine::Ref<VideoClipAsset>(clip);
  player().SetClip(clip && clip->clip ? clip->clip.get() : nullptr);
}

void VideoPlayback::Play() {
  // A clip set through content reaches the player here.
  if (VideoClipAsset* c = clip_.get(); c && c->clip && player().clip() == nullptr)
    player().SetClip(c->clip.get());
  player().Play();
}

void VideoPlayback::Stop() {
  if (player_) player_->Stop();
}
void VideoPlayback::Pause() {
  if (player_) player_->Pause();
}
bool VideoPlayback::isPlaying() const { return player_ && player_->isPlaying(); }
double VideoPlayback::time() const { return player_ ? player_->time() : 0; }

void VideoPlayback::SetLooping(bool looping) {
  // Remembered even without a player, which picks it up when it is made.
  looping_ = looping;
  if (player_) player_->SetLooping(looping);
}

void VideoPlayback::Update() {
  if (!player_) return;
  // Unscaled time keeps the video running while the game's time scale is 0.
  player_->Advance(engine::time().unscaledDeltaTime);
  // Advancing can reach the loop point and run outside handlers, so the player is tested again. An
  // unchanged picture skips the copy and texture update.
  if (!player_ || !player_->frameChanged()) return;
  if (engine::Texture2D* target = targetTexture.get()) {
    const engine::VideoImage& frame = player_->image();
    engine::Image image;
    image.width = frame.width;
    image.height = frame.height;
    image.channels = 4;
    image.pixels = frame.pixels;
    target->SetImage(std::move(image));
  }
}

void VideoPlayback::OnLoopPoint() { loopPointReached.Invoke(this); }

// Enabling the component again does not resume the video by itself; Play has to be called.
void VideoPlayback::OnDisable() { Stop(); }

void VideoPlayback::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("clip", clip_);
  a("isLooping", looping_);
  a("targetTexture", targetTexture);
  // Only a player that already exists needs the values read here; a later one gets looping in
  // player() and its clip in Play.
  if (a.reading() && player_) {
    player_->SetLooping(looping_);
    player_->SetClip(clip_ && clip_->clip ? clip_->clip.get() : nullptr);
  }
}
