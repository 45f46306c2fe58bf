/*
 * Registers the framework's types by running the engine's registration, then each subsystem's own,
 * and last the base classes that are listed here directly. A new subsystem with its own register
 * function has to be called from here.
 */
#include "framework/Register.h"

#include "engine/register.h"
#include "framework/audio/Register.h"
#include "framework/base/ComponentBase.h"
#include "framework/base/GameManager.h"
#include "framework/cursor/Register.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/ResourceRegister.h"
#include "framework/save/SaveRegister.h"
#include "framework/scene/SceneRegister.h"
#include "framework/ui/Register.h"

void RegisterFrameworkTypes() {
  // The engine's types come first, ahead of the framework types that build on them.
  engine::RegisterEngineTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterCursorTypes();
  RegisterSaveTypes();
  RegisterResourceTypes();
  RegisterSceneTypes();
  using engine::Types;
  Types::Register<ComponentBase>();
  Types::Register<ReferencedFrom>();
  Types::Register<GameManager>();
  Types::Register<EventComponent>();
  // The machine is the framework's; the procedures it runs are listed where they are registered.
  Types::Register<ProcedureComponent>();
  Types::Register<ProcedureBase>();
  // These are the only GameManager methods bound here; the texts must stay as content names them.
  Types::Method<GameManager>("PauseGame", &GameManager::PauseGame);
  Types::Method<GameManager>("ResumeGame", &GameManager::ResumeGame);
  Types::Method<GameManager>("QuitGame", &GameManager::QuitGame);
  Types::Method<GameManager>("ForceQuitGame", &GameManager::ForceQuitGame);
}
