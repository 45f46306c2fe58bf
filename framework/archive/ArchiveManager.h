// The achievements reached, in the order first reached; loaded at start-up from "GameArchives".
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/events/delegate.h"
#include "framework/archive/Archive.h"
#include "framework/base/Singleton.h"

class ArchiveManager final : public Singleton<ArchiveManager> {
 public:
  // Raised once per achievement, when it is first reached.
  engine::Multicast<::Archive*> OnArchiveCompleted;

  // The very records of the achievement assets reached in this run, and those read from the store.
  std::vector<std::shared_ptr<::Archive>>& CompleteArchives() { return completeArchives_; }
  // The list as it is stored under "GameArchives" (save this, not CompleteArchives()).
  std::vector<::Archive> CompleteArchivesRecords() const;

  // Nothing for null or for a name reached already (compared after filtering); otherwise stamps the
  // record, appends it and raises OnArchiveCompleted.
  void CompleteArchive(const std::shared_ptr<::Archive>& archive);

  // Start-up: the stored list replaces the reached ones (null leaves them empty), then the report
  // ArchiveManagerInitSuccessEventArgs is fired on the bus.
  void InitArchives(std::optional<std::vector<::Archive>> list);
  // Start-up step: when the store holds "GameArchives", loads it into InitArchives and answers true;
  // otherwise answers false and nothing reports (the caller counts this part itself).
  bool LoadArchives();

 private:
  std::vector<std::shared_ptr<::Archive>> completeArchives_;
};
