/*
 * Registers the achievement asset and the three interface types that show reached achievements,
 * then binds by name the methods that close the detail panel and complete an achievement.
 */
#include "framework/archive/ArchiveRegister.h"

#include "framework/archive/Archive.h"
#include "framework/archive/ArchiveView.h"

void RegisterArchiveTypes() {
  engine::Types::Register<ArchiveConfig>();
  engine::Types::Register<ArchiveInfoUI>();
  engine::Types::Register<ArchiveUIGrid>();
  engine::Types::Register<ArchiveView>();
  engine::Types::Method<ArchiveInfoUI>("CloseArchiveInfo", &ArchiveInfoUI::CloseArchiveInfo);
  engine::Types::Method<ArchiveConfig>("CompleteThisArchive", &ArchiveConfig::CompleteThisArchive);
}
