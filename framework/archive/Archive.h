// An achievement: a designer-made record, stamped with the time it was first reached.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/datetime.h"
#include "engine/data/asset.h"

struct Archive {
  std::string archiveName;  // the key, compared after filtering
  std::string displayName;
  std::string description;
  std::string saveTime;  // "MM/dd/yyyy HH:mm:ss", local time; empty until reached

  std::string ArchiveName() const;
  std::string DisplayName() const;
  std::string Description() const;
  // Nothing when `saveTime` is empty or unreadable.
  std::optional<engine::DateTime> SaveTime() const;

  void SetSaveDateTime();
  std::string DateTimeToString(int detail) const;

  void Reflect(engine::Archive& a);
};

// The designer asset holding one achievement; story content reaches it through a bound call.
class ArchiveConfig final : public engine::Asset {
  ENGINE_TYPE(ArchiveConfig, engine::Asset)
 public:
  // Shared with the list of reached achievements once reached.
  std::shared_ptr<::Archive> archive = std::make_shared<::Archive>();
  const std::shared_ptr<::Archive>& Archive() const { return archive; }

  void CompleteThisArchive();

  void Reflect(engine::Archive& a) override;
};
