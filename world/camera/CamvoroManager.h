// The camera watch: hands the view to a virtual camera for a while by raising its priority above the
// scene's other virtual cameras, then gives the priority back.
#pragma once

#include "engine/events/bound.h"
#include "engine/render/virtual_camera.h"
#include "engine/routine/routine.h"
#include "world/kit/KitHostedSingleton.h"

class CamvoroManager final : public KitHostedSingleton<CamvoroManager> {
  ENGINE_TYPE(CamvoroManager, KitHostedSingleton<CamvoroManager>)
 public:
  int showProperty = 11;  // the watched camera's priority; scenes keep their other cameras below it
  engine::BoundEvent OnWatchStart, OnWatchEnd;
  engine::Ref<engine::VirtualCamera> currentShowCamera;
  int lastProperty = 0;

  // Shows the camera for `watchingTime` seconds of game time; ignored while another watch runs.
  void watchCamera(engine::VirtualCamera* camera, float watchingTime);
  // Shows the camera with no timed end and no start event.
  void ShowCamera(engine::VirtualCamera* camera);
  // Gives the watched camera its priority back at once, with no end event.
  void HideCurrentCamera();

  // In debug builds, says when a manager made earlier by the accessor (and kept across scene loads)
  // shadows this placed one: watches would then go to that one, without this one's wired events.
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  // Never cancelled: an end after an early hide still comes, and hides whatever is watched by then.
  engine::Routine WatchEnd(float seconds);
  void WatchEndHandler();
};
