/*
 * Binds CompleteThisArchive by name, so a wired event can mark an achievement as reached.
 */
#include "framework/archive/ArchiveRegister.h"

#include "framework/archive/Archive.h"

void RegisterArchiveTypes() {
  engine::Types::Register<ArchiveConfig>();
  engine::Types::Method<ArchiveConfig>("CompleteThisArchive", &ArchiveConfig::CompleteThisArchive);
}
