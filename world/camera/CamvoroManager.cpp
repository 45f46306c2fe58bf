#include "world/camera/CamvoroManager.h"

#include "engine/data/archive.h"

void CamvoroManager::watchCamera(engine::VirtualCamera* camera, float watchingTime) {
  if (currentShowCamera) return;
  OnWatchStart.Invoke();
  ShowCamera(camera);
  StartRoutine(WatchEnd(watchingTime));
}

void CamvoroManager::ShowCamera(engine::VirtualCamera* camera) {
  HideCurrentCamera();
  if (!camera) return;
  lastProperty = camera->priority;
  currentShowCamera = engine::Ref<engine::VirtualCamera>(camera);
  camera->priority = showProperty;
}

void CamvoroManager::HideCurrentCamera() {
  if (engine::VirtualCamera* shown = currentShowCamera.get()) shown->priority = lastProperty;
  currentShowCamera = {};
}

engine::Routine CamvoroManager::WatchEnd(float seconds) {
  co_await engine::WaitSeconds(seconds);
  WatchEndHandler();
}

void CamvoroManager::WatchEndHandler() {
  HideCurrentCamera();
  OnWatchEnd.Invoke();
}

void CamvoroManager::Reflect(engine::Archive& a) {
  KitHostedSingleton<CamvoroManager>::Reflect(a);
  a("showProperty", showProperty);
  a("OnWatchStart", OnWatchStart);
  a("OnWatchEnd", OnWatchEnd);
  a("lastProperty", lastProperty);
}
