// The application object: frame rate, pause status, quitting, version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"

class ComponentBase;

enum class GameStatus : int32_t { Running = 0, Paused = 1 };

// Holds the application's settings and its registered components; Instance, from the base, finds
// it or makes it on first use.
class GameManager final : public HostedSingleton<GameManager> {
  ENGINE_TYPE(GameManager, HostedSingleton<GameManager>)
 public:
  // Archived with the object and handed to the engine in Start.
  int targetFrameRate = 60;
  // Kept in registration order. Entries are not removed when a component is destroyed, so a
  // reference here may be empty.
  std::vector<engine::Ref<ComponentBase>> gameComponents;
  // Set by PauseGame and ResumeGame along with the time scale; it is not archived.
  GameStatus Status = GameStatus::Running;

  std::string GameVersion() const;
  std::string BuildGUID() const;
  void PauseGame();
  void ResumeGame();
  void QuitGame();
  void ForceQuitGame();
  bool HasComponent(ComponentBase* component) const;
  void InitComponent(ComponentBase* component);
  template <class T>
  T* GetComponent() const {
    // The first match in registration order wins, which matters when several components cast to T.
    for (auto& c : gameComponents)
      if (T* t = engine::Cast<T>(c.get())) return t;
    return nullptr;
  }

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void Reflect(engine::Archive& a) override;
};
