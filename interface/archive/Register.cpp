/*
 * Registers the three types of the achievement screen and binds CloseArchiveInfo under its name,
 * so content can call it.
 */
#include "interface/archive/Register.h"

#include "engine/core/type.h"
#include "interface/archive/ArchiveView.h"

void RegisterArchiveScreenTypes() {
  engine::Types::Register<ArchiveInfoUI>();
  engine::Types::Register<ArchiveUIGrid>();
  engine::Types::Register<ArchiveView>();
  engine::Types::Method<ArchiveInfoUI>("CloseArchiveInfo", &ArchiveInfoUI::CloseArchiveInfo);
}
