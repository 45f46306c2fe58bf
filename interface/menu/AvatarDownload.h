// Profile pictures fetched by address (the store user's "avatar") and put on an interface image.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/image.h"
#include "engine/ui/graphic.h"

namespace avatar {

// What a fetch ends with: an error, or the decoded picture.
struct FetchResult {
  std::string error;  // empty: success
  std::optional<engine::Image> image;
  bool failed() const { return !error.empty() || !image || !image->valid(); }
};
using FetchDone = std::function<void(FetchResult)>;
// Fetches `address`; `done` runs later, on the main thread.
using Fetcher = std::function<void(const std::string& address, FetchDone done)>;

// Largest picture accepted, in bytes of the file and pixels per side: addresses are outside data.
inline constexpr size_t kMaxBytes = 4u << 20;
inline constexpr int kMaxSide = 2048;

// The current world's fetcher: the one set, or the content fetcher below.
const Fetcher& CurrentFetcher();
// Replaces the current world's fetcher (tests, another backend); an empty one restores the default.
void SetFetcher(Fetcher fetcher);

// The default: a PNG picture of the content folder named by a path inside it (no "..", no leading
// "/"). Web addresses are refused, since this build has no web client.
void FetchFromContent(const std::string& address, FetchDone done);

// Fetches the address and, when the fetch succeeds, shows the whole picture on `image` (origin at its
// lower-left corner, pivot (0, 0)) and enables the image exactly when it holds a picture. A failed
// fetch, or an image destroyed meanwhile, changes nothing.
void Download(const std::string& address, engine::Ref<engine::UiImage> image);

// The picture an avatar image is given in its screen's content stands for "no picture yet": it shows
// until the player's own arrives, and again whenever there is nobody signed in.
struct DefaultPicture {
  engine::Ref<engine::Sprite> picture;  // none: the image is emptied and hidden instead
  // Remembers what `image` shows now as the default.
  void Take(const engine::UiImage* image);
  // Whether `image` shows a picture of the player's own (not the default).
  bool HasOwn(const engine::UiImage& image) const;
  // Puts the default back on `image`, shown exactly when there is one.
  void Show(engine::UiImage& image) const;
};

}  // namespace avatar
