/*
 * Fetches a profile picture through the world's replaceable fetcher and puts it on an interface
 * image. Download hands the fetcher a callback; the default fetcher reads, checks and decodes at
 * once but posts the answer as a task, so the image changes later. Failures travel as a reason
 * inside the result. DefaultPicture works apart from this, remembering what to show when there is
 * no picture of the player's own.
 */
#include "interface/menu/AvatarDownload.h"

#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/scene/world.h"
#include "engine/ui/sprite.h"

namespace avatar {

namespace {
// Kept in the world's statics, so a fetcher set in one world does not apply to another.
struct FetcherSlot {
  Fetcher fetcher;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The answer always comes a frame later, the way a download would.
void Answer(FetchDone done, FetchResult result) {
  engine::World::current().tasks().Post(
      "avatar fetch", [done = std::move(done), r = std::move(result)]() mutable { done(std::move(r)); });
}

FetchResult Fetch(const std::string& address) {
  FetchResult r;
  if (address.empty()) {
    r.error = "no address";
    return r;
  }
  if (StartsWith(address, "http://") || StartsWith(address, "https://")) {
    r.error = "web addresses cannot be fetched in this build";
    return r;
  }
  if (!engine::IsSafeContentPath(address)) {
    r.error = "not a path inside the content folder";
    return r;
  }
  engine::ContentSource* source = engine::Assets::Get().source();
  // The extension is added here: the address "faces/7" reads "faces/7.png".
  std::optional<std::string> bytes = source ? source->Read(address + ".png") : std::nullopt;
  if (!bytes) {
    r.error = "no such picture";
    return r;
  }
  // Checked before decoding, so an oversized file does not reach the decoder. Exactly 4194304
  // bytes still passes.
  if (bytes->size() > kMaxBytes) {
    r.error = "picture too large";
    return r;
  }
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  std::optional<engine::Image> image = engine::DecodePng(data, "avatar picture");
  if (!image || !image->valid()) {
    r.error = "not a picture";
    return r;
  }
  // Either side alone can refuse the picture: 2048x2048 passes, 2049x10 does not.
  if (image->width > kMaxSide || image->height > kMaxSide) {
    r.error = "picture too large";
    return r;
  }
  r.image = std::move(image);
  return r;
}
}  // namespace

const Fetcher& CurrentFetcher() {
  static const Fetcher fallback = &FetchFromContent;
  const Fetcher& set = engine::World::current().Static<FetcherSlot>().fetcher;
  // An empty function tests false, which is how setting an empty fetcher brings the default back.
  return set ? set : fallback;
}

void SetFetcher(Fetcher fetcher) {
  engine::World::current().Static<FetcherSlot>().fetcher = std::move(fetcher);
}

void FetchFromContent(const std::string& address, FetchDone done) {
  FetchResult r = Fetch(address);
  // The address itself is the player's data: only the reason is logged. A user without a
  // picture (a guest) is no fault.
  if (!r.error.empty() && !address.empty()) engine::LogWarning("avatar not fetched: " + r.error);
  Answer(std::move(done), std::move(r));
}

void Download(const std::string& address, engine::Ref<engine::UiImage> image) {
  CurrentFetcher()(address, [image](FetchResult r) {
    // Also covers a missing or invalid image, so the dereference of r.image below has a value.
    if (r.failed()) return;
    engine::UiImage* target = image.get();
    if (!target) return;
    engine::Texture2D* texture = engine::Texture2D::Create(std::move(*r.image), "avatar");
    engine::Sprite* sprite = engine::Sprite::Create(
        texture, glm::vec4(0.0f, 0.0f, float(texture->width()), float(texture->height())), glm::vec2(0.0f));
    target->SetSprite(sprite);
    target->SetEnabled(target->sprite.get() != nullptr);
  });
}

void DefaultPicture::Take(const engine::UiImage* image) {
  // A null image clears the remembered picture, after which Show empties and hides its target.
  picture = image ? image->sprite : engine::Ref<engine::Sprite>();
}

bool DefaultPicture::HasOwn(const engine::UiImage& image) const {
  // An empty image does not count as the player's own; with no default remembered, any sprite
  // does.
  return image.sprite.get() && image.sprite.get() != picture.get();
}

void DefaultPicture::Show(engine::UiImage& image) const {
  image.SetSprite(picture.get());
  image.SetEnabled(picture.get() != nullptr);
}

}  // namespace avatar
