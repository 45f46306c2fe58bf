/*
 * Opening and closing both go through MoveTo, which swaps the running routine for a new Move
 * toward the chosen end.
 */
#include "extras/props/SupplyDoor.h"

#include <algorithm>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/scene/world.h"

void SupplyDoor::Awake() { cacheTrans = &transform(); }

void SupplyDoor::OpenDoor() { MoveTo(targetPos, true); }
void SupplyDoor::CloseDoor() { MoveTo(originPos, false); }

void SupplyDoor::SetOriginPos() { originPos = transform().localPosition; }
void SupplyDoor::SetTargetPos() { targetPos = transform().localPosition; }
void SupplyDoor::ToOriginPos() { transform().localPosition = originPos; }
void SupplyDoor::ToTargetPos() { transform().localPosition = targetPos; }

// The old movement stops even when the door is inactive; in that case no new one starts and the
// door stays where it is.
void SupplyDoor::MoveTo(glm::vec3 goal, bool open) {
  StopRoutine(MoveCoroutine);
  if (!object().activeInHierarchy()) return;
  engine::Report("supply door", object().name + (open ? " opening" : " closing"));
  MoveCoroutine = StartRoutine(Move(goal, open));
}

engine::Routine SupplyDoor::Move(glm::vec3 goal, bool open) {
  engine::Transform& t = cacheTrans ? *cacheTrans : transform();
  for (;;) {
    glm::vec3 d = goal - t.localPosition;
    // The limit is on squared distance, so easing ends about 0.32 units away and the door then
    // snaps to the goal.
    if (!(glm::dot(d, d) > 0.1f)) break;
    // At speed 6 and a 0.02 s frame, 12% of the remaining gap is covered; the clamp stops a long
    // frame from overshooting.
    t.localPosition += d * std::clamp(engine::time().deltaTime * speed, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  t.localPosition = goal;
  engine::Report("supply door", object().name + (open ? " opened" : " closed"));
}

void SupplyDoor::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("originPos", originPos);
  a("targetPos", targetPos);
  a("speed", speed);
}
