#include "framework/Register.h"

#include "engine/register.h"
#include "framework/base/ComponentBase.h"
#include "framework/base/GameManager.h"
#include "framework/event/EventComponent.h"

void RegisterFrameworkTypes() {
  engine::RegisterEngineTypes();
  using engine::Types;
  Types::Register<ComponentBase>();
  Types::Register<ReferencedFrom>();
  Types::Register<GameManager>();
  Types::Register<EventComponent>();
  Types::Method<GameManager>("PauseGame", &GameManager::PauseGame);
  Types::Method<GameManager>("ResumeGame", &GameManager::ResumeGame);
  Types::Method<GameManager>("QuitGame", &GameManager::QuitGame);
  Types::Method<GameManager>("ForceQuitGame", &GameManager::ForceQuitGame);
}
