/*
 * Drives a VideoPlayer from the component's Update and copies its pictures into a texture for a
 * raw image. The player's callbacks only set pending fields; Update raises the public notices from
 * them once the clock has moved and the picture has been shown. A separate function finds the
 * video file behind an asset and keeps the result for the current world.
 */
#include "engine/video/video_texture.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

VideoPlayer& VideoTexture::player() {
  if (!player_) {
    VideoMode mode = mode_ ? *mode_ : (Platform::Get().headless ? VideoMode::Headless : VideoMode::Async);
    player_ = std::make_unique<VideoPlayer>(mode);
    // The aspect and clip may have been set before the player existed, so they are kept in the
    // component and handed over here.
    player_->SetAspect(aspect_);
    // Kept until Update has finished with the player: a handler may replace the clip or destroy us.
    player_->onLoopPointReached = [this](VideoPlayer&) { endPending_ = true; };
    player_->onError = [this](VideoPlayer&, const std::string& message) { errorPending_ = message; };
    if (clip_) player_->SetClip(clip_.get());
  }
  return *player_;
}

void VideoTexture::SetClip(std::shared_ptr<const VideoClip> clip) {
  clip_ = std::move(clip);
  endPending_ = false;
  errorPending_.reset();
  player().SetClip(clip_.get());
}

void VideoTexture::Play() { player().Play(); }

void VideoTexture::Pause() {
  if (player_) player_->Pause();
}

// Drops notices not yet raised. Called from an onError handler, it does not hold back the end
// notice of the same Update, which by then sits in a local variable.
void VideoTexture::Stop() {
  endPending_ = false;
  errorPending_.reset();
  if (player_) player_->Stop();
}

bool VideoTexture::isPlaying() const { return player_ && player_->isPlaying(); }
double VideoTexture::time() const { return player_ ? player_->time() : 0; }

void VideoTexture::SetAspect(VideoAspect aspect) {
  aspect_ = aspect;
  if (player_) player_->SetAspect(aspect);
}

VideoAspect VideoTexture::aspect() const { return aspect_; }

void VideoTexture::Update() {
  if (!player_) return;
  const Time& t = engine::time();
  player_->Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  if (player_->frameChanged()) ShowPicture();
  // Both notices are taken out before a handler runs, so whatever a handler causes to be set
  // afterwards is kept for the next Update.
  std::optional<std::string> error = std::exchange(errorPending_, std::nullopt);
  const bool ended = std::exchange(endPending_, false);
  // An error handler may destroy this component; the reference then tests false and no member is
  // touched any more.
  Ref<VideoTexture> self(this);
  if (error) onError.Invoke(*error);
  if (ended && self) onLoopPointReached.Invoke();
}

void VideoTexture::ShowPicture() {
  const VideoImage& frame = player_->image();
  if (frame.width <= 0 || frame.height <= 0) return;
  Image image;
  image.width = frame.width;
  image.height = frame.height;
  image.channels = 4;
  image.pixels = frame.pixels;
  // The first picture creates the texture and later ones replace its contents, so images already
  // showing it need no new assignment.
  if (Texture2D* tex = texture_.get()) {
    tex->SetImage(std::move(image));
  } else {
    texture_ = Texture2D::Create(std::move(image), object().name + " video");
  }
  RawImage* shown = target.get();
  if (!shown) shown = GetComponent<RawImage>();
  // Texture and uvRect are set only when the image shows something else, so a uvRect changed later
  // survives the following pictures.
  if (shown && shown->texture.get() != texture_.get()) {
    shown->SetTexture(texture_.get());
    shown->uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
  }
}

void VideoTexture::OnDisable() { Stop(); }

void VideoTexture::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("target", target);
  a("unscaledTime", unscaledTime);
}

namespace {

constexpr const char* kVideoExtensions[] = {".mp4", ".mkv", ".webm", ".avi", ".mov"};

struct OpenedVideos {
  std::map<std::string, std::shared_ptr<const VideoClip>, std::less<>> byPath;
};

}  // namespace

// Failed lookups are stored as null too, so a missing or unplayable video is searched for and
// logged only once per world.
std::shared_ptr<const VideoClip> OpenAssetVideo(const Asset* asset) {
  if (!asset || asset->path().empty()) return nullptr;
  auto& cache = World::current().Static<OpenedVideos>().byPath;
  const std::string& path = asset->path();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const VideoClip> found;
  ContentSource* source = Assets::Get().source();
  bool seen = false;
  if (source)
    for (const char* ext : kVideoExtensions) {
      const std::string file = path + ext;
      if (!source->Exists(file)) continue;
      seen = true;
      if (auto local = source->LocalFile(file)) {
        auto clip = std::make_shared<VideoClip>(VideoClip::Open(local->string()));
        if (clip->ok())
          found = std::move(clip);
        else
          LogError("video: '" + file + "' cannot be played: " + clip->error());
      } else {
        LogError("video: '" + file + "' is not a file on disk");
      }
      // The first extension that exists decides, even if that file cannot be played: a broken .mp4
      // is not replaced by a .webm beside it.
      break;
    }
  if (!seen) LogError("video: no video file for '" + path + "'");
  cache[path] = found;
  return found;
}

void RegisterVideoTypes() { Types::Register<VideoTexture>(); }

}  // namespace engine
