// Shared set-up of the form, procedure, audio, cursor and game-logic tests.
#pragma once

#include <string>
#include <vector>

#include "common/report_lines.h"
#include "engine/core/report.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/InitializationProcedure.h"
#include "flow/procedure/LaunchProcedure.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure/Register.h"
#include "flow/procedure/SplashProcedure.h"
#include "framework/Register.h"
#include "framework/audio/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/cursor/Register.h"
#include "framework/ui/Register.h"

namespace test_util {

// Every registration these areas need, for the current world.
inline void RegisterAll() {
  RegisterFrameworkTypes();
  RegisterUiTypes();
  RegisterProcedureTypes();
  RegisterAudioTypes();
  RegisterCursorTypes();
}

// The game module's procedure classes in their registry order (added once, whoever lists them first).
inline void PushProcedureClasses() {
  const engine::TypeInfo* order[] = {
      &ChangeSceneProcedure::StaticType(),    &GameLogicProcedure::StaticType(),
      &InitializationProcedure::StaticType(), &LaunchProcedure::StaticType(),
      &LoginProcedure::StaticType(),          &MainMenuProcedure::StaticType(),
      &SplashProcedure::StaticType(),
  };
  for (const engine::TypeInfo* t : order)
    if (!ReflectionUtility::FindClass(t->name, ReflectionUtility::kGameModule))
      ReflectionUtility::Classes().push_back({t, std::string(ReflectionUtility::kGameModule)});
}

using Reports = test_reports::ReportLines;

}  // namespace test_util
