/*
 * Registers the engine's cursor types first, then the two components that refer to cursor images.
 */
#include "framework/cursor/Register.h"

#include "engine/input/cursor.h"
#include "framework/cursor/CursorComponent.h"
#include "framework/cursor/ModifyCursor.h"

void RegisterCursorTypes() {
  // The engine:: qualifier is essential: without it the function would call itself forever.
  engine::RegisterCursorTypes();
  engine::Types::Register<CursorComponent>();
  engine::Types::Register<ModifyCursor>();
}
