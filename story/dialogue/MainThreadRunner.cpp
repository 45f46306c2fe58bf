/*
 * Gives each delayed call an object of its own, whose routine waits, calls back and then destroys
 * that object, so several waits can overlap.
 */
#include "story/dialogue/MainThreadRunner.h"

#include "engine/scene/world.h"

void MainThreadRunner::WaitInvoke(float time, std::function<void()> callback) {
  auto* runner = engine::World::current().CreateObject("")->AddComponent<MainThreadRunner>();
  runner->StartRoutine(runner->Run(time, std::move(callback)));
}

engine::Routine MainThreadRunner::Run(float time, std::function<void()> callback) {
  co_await engine::WaitSeconds(time);
  if (callback) callback();
  world().Destroy(&object());
}
