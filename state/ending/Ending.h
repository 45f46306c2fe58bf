// An ending: the record of one close of a playthrough (success or game over), and its designer asset.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/datetime.h"
#include "engine/data/asset.h"
#include "engine/ui/sprite.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/VideoMedia.h"

struct Ending {
  std::string endingName;  // the key, compared after filtering; also names the media
  std::string displayName;
  std::string description;
  std::string saveTime;  // "MM/dd/yyyy HH:mm:ss", local time; empty until first reached
  bool isGameOverEnding = false;
  engine::Ref<OverlayConfig> overlayConfig;  // optional: the card shown on restart
  bool loop = false;
  engine::Ref<VideoClipAsset> endingVideo;  // found by name when unset
  engine::Ref<engine::Texture2D> endingImage;

  std::string EndingName() const;
  std::string DisplayName() const;
  std::string Description() const;
  // Nothing when `saveTime` is empty or unreadable.
  std::optional<engine::DateTime> SaveTime() const;
  // When unset, the clip at "Videos/Endings/" + endingName, kept here; nothing when there is none.
  VideoClipAsset* EndingVideo();
  // When unset, the picture at "Images/Endings/" + endingName, kept here; nothing when there is none.
  engine::Texture2D* EndingImage();

  std::string DateTimeToString(int detail) const;
  void SetSaveDateTime();

  // Asset references that cannot be restored read as unset (logged): a stored record outlives media.
  void Reflect(engine::Archive& a);

 private:
  // Media found by name are found again by name, so they are not written with the record.
  bool videoByName_ = false;
  bool imageByName_ = false;
  bool videoBroken_ = false;  // a file is there but does not load
  bool imageBroken_ = false;
  bool refusedLogged_ = false;
  bool MediaNameSafe();
};

class EndingConfig final : public engine::Asset {
  ENGINE_TYPE(EndingConfig, engine::Asset)
 public:
  // Shared with the list of reached endings once reached.
  std::shared_ptr<::Ending> ending = std::make_shared<::Ending>();
  const std::shared_ptr<::Ending>& Ending() const { return ending; }

  // Designer-bound: completes this ending.
  void CompleteThisEnding();

  void Reflect(engine::Archive& a) override;
};
