/*
 * Keeps the list of reached achievements, filled from the save store at start-up and extended by
 * CompleteArchive during play. Records reached in this run are shared with their assets, while
 * loaded ones are separate objects, so achievements are told apart by filtered name and not by
 * pointer.
 */
#include "framework/archive/ArchiveManager.h"

#include "engine/core/log.h"
#include "framework/archive/RecordText.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"

std::vector<::Archive> ArchiveManager::CompleteArchivesRecords() const {
  std::vector<::Archive> out;
  out.reserve(completeArchives_.size());
  // CompleteArchives() lets callers edit the list, so null entries are possible and are skipped.
  for (const auto& a : completeArchives_)
    if (a) out.push_back(*a);
  return out;
}

void ArchiveManager::CompleteArchive(const std::shared_ptr<::Archive>& archive) {
  if (!archive) return;
  const std::string name = archive->ArchiveName();
  for (const auto& reached : completeArchives_)
    if (reached && reached->ArchiveName() == name) return;
  // Stamping and appending come before the event, so a handler finds the record dated and listed,
  // and completing the same one again from there stops at the name check.
  archive->SetSaveDateTime();
  completeArchives_.push_back(archive);
  OnArchiveCompleted.Invoke(archive.get());
}

void ArchiveManager::InitArchives(std::optional<std::vector<::Archive>> list) {
  // A stored null would leave no list at all; the empty one stays instead.
  if (list) {
    std::vector<std::shared_ptr<::Archive>> loaded;
    loaded.reserve(list->size());
    for (::Archive& a : *list) {
      // An empty time passes without a warning; a record with an unreadable one is still kept.
      if (!a.saveTime.empty() && !a.SaveTime())
        engine::LogWarning("achievements: the stored time '" + a.saveTime + "' of '" + a.archiveName +
                           "' cannot be read; it is shown without a date");
      loaded.push_back(std::make_shared<::Archive>(std::move(a)));
    }
    completeArchives_ = std::move(loaded);
  } else {
    engine::LogWarning("achievements: the stored list is null; starting with none reached");
  }
  // Fired after a null list as well, so listeners get their report either way.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(ArchiveManagerInitSuccessEventArgs{});
}

bool ArchiveManager::LoadArchives() {
  SaveComponent* save = GameEntry::Save();
  if (!save || !save->HasKey(Constant::SaveDataConstant::GameArchivesKey)) return false;
  InitArchives(save->Load<std::vector<::Archive>>(Constant::SaveDataConstant::GameArchivesKey));
  return true;
}
