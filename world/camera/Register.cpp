/*
 * Registers the camera components and the manager's callable methods, and gives the dialogue
 * commands a hook that starts a camera watch.
 */
#include "world/camera/Register.h"

#include "engine/core/type.h"
#include "story/dialogue/MetaCommand.h"
#include "world/camera/CameraZoom.h"
#include "world/camera/CamvoroManager.h"
#include "world/camera/VirtualCameraZoom.h"

void RegisterCameraTypes() {
  engine::Types::Register<CameraZoom>();
  engine::Types::Register<VirtualCameraZoom>();
  engine::Types::Register<CamvoroManager>();
  engine::Types::Method<CamvoroManager>("watchCamera", &CamvoroManager::watchCamera);
  engine::Types::Method<CamvoroManager>("ShowCamera", &CamvoroManager::ShowCamera);
  engine::Types::Method<CamvoroManager>("HideCurrentCamera", &CamvoroManager::HideCurrentCamera);
  // The meta dialogue's camera watch; nothing once the manager is gone at quit.
  MetaCommandHosts().watchCamera = [](engine::VirtualCamera* camera, float seconds) {
    // The manager is looked up at each call instead of being captured, so the hook can be
    // installed before one exists.
    if (CamvoroManager* watch = CamvoroManager::Instance()) watch->watchCamera(camera, seconds);
  };
}
