/*
 * Gives an ending record its behaviour: texts are filtered on the way out, the save time is kept
 * as text and parsed on request, and media are looked up by name when no reference is set. Both
 * media getters take the same path: a set reference wins, then the name is checked, then FindMedia
 * loads the asset and the result is kept in the reference. A flag notes that it came from the
 * name, so that Reflect can leave it out when writing.
 */
#include "state/ending/Ending.h"

#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "framework/archive/RecordText.h"
#include "framework/constant/Constant.h"
#include "state/ending/EndingManager.h"

namespace {

constexpr std::array<std::string_view, 5> kVideoExtensions = {".mp4", ".mkv", ".webm", ".avi", ".mov"};
constexpr std::array<std::string_view, 1> kImageExtensions = {".png"};

// The asset at `path` when a file of one of the kinds exists there; nothing (and no log line) when
// there is none, which is the usual case for one of an ending's two media. `broken` is set when a file
// is there but does not load (logged once by the loader), so it is not tried again.
template <class T, size_t N>
T* FindMedia(const std::string& path, const std::array<std::string_view, N>& extensions, bool& broken) {
  if (broken) return nullptr;
  engine::Assets& assets = engine::Assets::Get();
  // The path carries no extension, so the candidates are tried in turn: for "Videos/Endings/good"
  // the source is asked for ".mp4", then ".mkv" and so on until one exists. An asset already
  // loaded needs no such check.
  if (!assets.IsLoaded(path)) {
    engine::ContentSource* source = assets.source();
    if (!source) return nullptr;
    bool present = false;
    for (std::string_view ext : extensions) present = present || source->Exists(path + std::string(ext));
    if (!present) return nullptr;
  }
  T* found = assets.Load<T>(path);
  // A missing file returns earlier and is looked for again on the next call; a null at this point
  // sets the flag and ends further attempts.
  broken = found == nullptr;
  return found;
}

template <class T>
void ReadReference(engine::Archive& a, const char* field, engine::Ref<T>& ref) {
  // Catching per field confines the loss to one reference. Uncaught, a single bad one would abort
  // the reading of the whole record.
  try {
    a(field, ref);
  } catch (const engine::ContentError& e) {
    engine::LogWarning(std::string("ending: ") + e.what() + "; read as unset");
    ref.Reset();
  }
}

}  // namespace

std::string Ending::EndingName() const { return FilterSurrogates(endingName); }
std::string Ending::DisplayName() const { return FilterSurrogates(displayName); }
std::string Ending::Description() const { return FilterSurrogates(description); }
std::optional<engine::DateTime> Ending::SaveTime() const { return ReadSaveTime(saveTime); }

std::string Ending::DateTimeToString(int detail) const { return DateTimeToChinese(SaveTime(), detail); }
void Ending::SetSaveDateTime() { saveTime = NowSaveTime(); }

bool Ending::MediaNameSafe() {
  // The name may come from the save store: it must not lead out of the media folders.
  if (engine::IsSafeContentPath(endingName)) return true;
  // The name is checked on each call, but the refusal is logged once per record.
  if (!refusedLogged_)
    engine::LogWarning("ending: the name '" + endingName +
                       "' is not a media path inside the data folder; "
                       "no video or picture is looked up for it");
  refusedLogged_ = true;
  return false;
}

VideoClipAsset* Ending::EndingVideo() {
  if (VideoClipAsset* video = endingVideo.get()) return video;
  if (!MediaNameSafe()) return nullptr;
  VideoClipAsset* found = FindMedia<VideoClipAsset>(Constant::Resources::GetEndingVideoPath(endingName),
                                                    kVideoExtensions, videoBroken_);
  endingVideo = engine::Ref<VideoClipAsset>(found);
  videoByName_ = found != nullptr;
  return found;
}

engine::Texture2D* Ending::EndingImage() {
  if (engine::Texture2D* image = endingImage.get()) return image;
  if (!MediaNameSafe()) return nullptr;
  engine::Texture2D* found = FindMedia<engine::Texture2D>(Constant::Resources::GetImageVideoPath(endingName),
                                                          kImageExtensions, imageBroken_);
  endingImage = engine::Ref<engine::Texture2D>(found);
  imageByName_ = found != nullptr;
  return found;
}

void Ending::Reflect(engine::Archive& a) {
  a("endingName", endingName);
  a("displayName", displayName);
  a("description", description);
  a("saveTime", saveTime);
  a("isGameOverEnding", isGameOverEnding);
  if (a.reading()) {
    ReadReference(a, "overlayConfig", overlayConfig);
    a("loop", loop);
    ReadReference(a, "endingVideo", endingVideo);
    ReadReference(a, "endingImage", endingImage);
    // References just read were stored explicitly, so neither counts as found by name.
    videoByName_ = imageByName_ = false;
    return;
  }
  a("overlayConfig", overlayConfig);
  a("loop", loop);
  // Temporaries let a medium found by name go out as an empty reference while the live field keeps
  // its asset.
  engine::Ref<VideoClipAsset> video = videoByName_ ? engine::Ref<VideoClipAsset>() : endingVideo;
  engine::Ref<engine::Texture2D> image = imageByName_ ? engine::Ref<engine::Texture2D>() : endingImage;
  a("endingVideo", video);
  a("endingImage", image);
}

void EndingConfig::CompleteThisEnding() { EndingManager::Instance()->CompleteEnding(ending); }

void EndingConfig::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  // The pointer is public and may have been cleared, and the archive needs an object to work on.
  if (!ending) ending = std::make_shared<::Ending>();
  a("ending", *ending);
}
