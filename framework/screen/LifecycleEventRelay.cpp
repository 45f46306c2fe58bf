#include "framework/screen/LifecycleEventRelay.h"

#include "engine/data/archive.h"
#include "engine/scene/world.h"

void LifecycleEventRelay::Start() {
  StartRoutine(StartDelay(engine::time().frameCount, engine::time().realtimeSinceStartup));
}

engine::Routine LifecycleEventRelay::StartDelay(int startFrame, double startedAt) {
  // Never in the frame it starts in (a frame wait begun in Start ends after that frame's Update);
  // the rest of the delay counts from the start.
  while (engine::time().frameCount == startFrame) co_await engine::NextFrame();
  const double left = startedAt + double(startInvokeDelayTime) - engine::time().realtimeSinceStartup;
  if (left > 0) co_await engine::WaitRealSeconds(left);
  onStart.Invoke();
}

void LifecycleEventRelay::OnEnable() {
  if (enableInvokeDelayTime > 0)
    enableWait_ = StartRoutine(EnableDelay());
  else
    onEnable.Invoke();
}

engine::Routine LifecycleEventRelay::EnableDelay() {
  co_await engine::WaitRealSeconds(enableInvokeDelayTime);
  onEnable.Invoke();
}

void LifecycleEventRelay::OnDisable() {
  // A delayed enable notice must not arrive once the relay is off again.
  if (enableWait_.running()) StopRoutine(enableWait_);
  onDisable.Invoke();
}

void LifecycleEventRelay::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("startInvokeDelayTime", startInvokeDelayTime);
  a("enableInvokeDelayTime", enableInvokeDelayTime);
  a("onStart", onStart);
  a("onEnable", onEnable);
  a("onDisable", onDisable);
}
