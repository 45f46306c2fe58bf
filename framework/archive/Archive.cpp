/*
 * Gives an achievement record its filtered texts, time stamp and stored form, and lets the
 * designer asset report itself as reached. The fields keep the raw text; filtering and date
 * parsing happen anew on each call.
 */
#include "framework/archive/Archive.h"

#include "framework/archive/ArchiveManager.h"
#include "framework/archive/RecordText.h"

std::string Archive::ArchiveName() const { return FilterSurrogates(archiveName); }
std::string Archive::DisplayName() const { return FilterSurrogates(displayName); }
std::string Archive::Description() const { return FilterSurrogates(description); }
std::optional<engine::DateTime> Archive::SaveTime() const { return ReadSaveTime(saveTime); }

void Archive::SetSaveDateTime() { saveTime = NowSaveTime(); }

std::string Archive::DateTimeToString(int detail) const { return DateTimeToChinese(SaveTime(), detail); }

void Archive::Reflect(engine::Archive& a) {
  a("archiveName", archiveName);
  a("displayName", displayName);
  a("description", description);
  a("saveTime", saveTime);
}

// Hands over the shared pointer, so the manager stamps and keeps this asset's own record.
void ArchiveConfig::CompleteThisArchive() { ArchiveManager::Instance()->CompleteArchive(archive); }

void ArchiveConfig::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  // The record is dereferenced next, so a null pointer is given an empty one first.
  if (!archive) archive = std::make_shared<::Archive>();
  a("archive", *archive);
}
