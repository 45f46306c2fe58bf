/*
 * Registers a component with the manager as it is created, and delays callbacks through a routine.
 */
#include "framework/base/ComponentBase.h"

#include "framework/base/GameManager.h"

void ComponentBase::WaitFrameToInvoke(std::function<void()> callback, int waitFrame) {
  // The routine takes the callback by value, so its own frame keeps it alive across the waits.
  StartRoutine(WaitFrameRoutine(std::move(callback), waitFrame));
}

engine::Routine ComponentBase::WaitFrameRoutine(std::function<void()> callback, int waitFrame) {
  co_await engine::NextFixedStep();
  // With 2, the callback runs at the second end of frame after the physics step; zero or less adds
  // no wait.
  while (waitFrame > 0) {
    co_await engine::EndOfFrame();
    --waitFrame;
  }
  if (callback) callback();
}

void ComponentBase::Awake() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (manager->HasComponent(this)) {
    world().DestroyImmediate(&object());
    return;
  }
  manager->InitComponent(this);
}
