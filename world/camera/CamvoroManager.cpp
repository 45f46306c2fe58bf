/*
 * Lends the view to one virtual camera at a time by swapping its priority. watchCamera raises the
 * start event, shows the camera and starts a timed routine, which later hides it and raises the
 * end event. currentShowCamera and lastProperty together hold what must be given back.
 */
#include "world/camera/CamvoroManager.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"

void CamvoroManager::Awake() {
  CamvoroManager* known = Known();
  if (known && known != this && engine::Platform::Get().debugBuild)
    engine::LogWarning("[Singleton] CamvoroManager on '" + object().name + "' is shadowed by '" +
                       known->object().name + "', made earlier: camera watches go to that one");
}

void CamvoroManager::watchCamera(engine::VirtualCamera* camera, float watchingTime) {
  if (currentShowCamera) return;
  OnWatchStart.Invoke();
  ShowCamera(camera);
  StartRoutine(WatchEnd(watchingTime));
}

void CamvoroManager::ShowCamera(engine::VirtualCamera* camera) {
  // Must come before the priority is saved. Showing a camera of priority 5 twice would otherwise
  // save the raised 11 and lose the 5.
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
  // Hiding first clears currentShowCamera, so an OnWatchEnd listener can begin a new watch without
  // being ignored.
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
