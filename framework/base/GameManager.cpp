/*
 * Controls time scale, frame rate and quitting, and holds the list of registered framework
 * components. Pausing and resuming set the time scale and Status together, and the application's
 * pause notice takes the same two paths. Components enter the list through InitComponent, which
 * also keeps their objects across loads.
 */
#include "framework/base/GameManager.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "framework/base/ComponentBase.h"

std::string GameManager::GameVersion() const { return engine::Platform::Get().version; }
std::string GameManager::BuildGUID() const { return engine::Platform::Get().buildGuid; }

void GameManager::PauseGame() {
  engine::time().timeScale = 0;
  Status = GameStatus::Paused;
}

void GameManager::ResumeGame() {
  // The scale becomes 1 whatever it was before the pause.
  engine::time().timeScale = 1;
  Status = GameStatus::Running;
}

void GameManager::QuitGame() { world().RequestQuit(); }
void GameManager::ForceQuitGame() { world().RequestQuit(); }

bool GameManager::HasComponent(ComponentBase* component) const {
  // The reference must also be live, so an entry left by a destroyed component does not count.
  return std::any_of(gameComponents.begin(), gameComponents.end(),
                     [&](const engine::Ref<ComponentBase>& c) { return c.raw() == component && c.get(); });
}

void GameManager::InitComponent(ComponentBase* component) {
  if (HasComponent(component)) return;
  gameComponents.emplace_back(component);
  world().KeepAcrossLoads(component->object());
}

// The field is read once here; changing it later does not by itself alter the engine's rate.
void GameManager::Start() { engine::time().targetFrameRate = targetFrameRate; }

void GameManager::OnApplicationPause(bool paused) {
  if (paused)
    PauseGame();
  else
    ResumeGame();
}

void GameManager::Reflect(engine::Archive& a) {
  HostedSingleton::Reflect(a);
  a("targetFrameRate", targetFrameRate);
}
