/*
 * Runs clicked doors and drawers as coroutines, and reparents objects for drawers and combining. A
 * click in reach leads to SwingObject or MoveObject, which stops the earlier routine of its kind,
 * flips _isOpen and starts one that eases the part towards its goal frame by frame. The start
 * event comes first, open or close after the end of that frame, and stop when the routine
 * finishes; EndAllAction cuts it short and fires break instead. _isOpen flips when a motion
 * begins, not when it arrives, while _inMotion covers the time between.
 */
#include "world/interactive/InteractiveMotionObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

glm::vec3 AxisOf(SwingAxis axis) {
  switch (axis) {
    case SwingAxis::Up:
      return {0, 1, 0};
    case SwingAxis::Right:
      return {1, 0, 0};
    case SwingAxis::Forward:
      return {0, 0, 1};
  }
  // A value outside the enum gives a zero axis, which Swing takes as nothing to turn about: it
  // ends at once with the stop event.
  return {0, 0, 0};
}

float AxisPart(const glm::quat& q, SwingAxis axis) {
  return axis == SwingAxis::Up ? q.y : axis == SwingAxis::Right ? q.x : q.z;
}

// The normalised blend on the shorter way round.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - t) + b * t);
}

// The object a contact is with: the body's for a collider that is part of one.
engine::Object* ContactObject(engine::Collider* c) {
  if (!c) return nullptr;
  if (engine::Rigidbody* body = c->attachedRigidbody()) return &body->object();
  return &c->object();
}

}  // namespace

void InteractiveMotionObject::OnMouseInteractiveClick() {
  // The tips for the state after this click, even out of reach.
  InteractiveHighlightConfig& tips = generalConfig.HighlightConfig();
  if (_isOpen) {
    tips.activeTips = _motionInteractiveTips.openTips;
    tips.clickTips = _motionInteractiveTips.closedTips;
  } else {
    tips.activeTips = _motionInteractiveTips.closeTips;
    tips.clickTips = _motionInteractiveTips.openedTips;
  }
  // The base call publishes clickTips, so the texts have to be chosen before it. It makes its own
  // reach test; the one below guards the motion.
  InteractiveObject::OnMouseInteractiveClick();
  if (!CanGetInteractiveObject()) return;
  engine::Camera* cam = engine::Camera::main();
  engine::Object* part = motionPart.get();
  if (!cam || !part) return;
  // Positive when the part's forward points against the view. With a part facing the camera head
  // on, the dot product is -1 and x is 1, so a closed swing goes to rightSideAngle, -90 by
  // default.
  float x = -glm::dot(part->transform().forward(), cam->transform().forward());
  // The view runs exactly across the part's forward, which gives no side to choose: a running
  // motion is stopped and no new one begins, for slides as well.
  if (x == 0.0f) {
    EndAllAction();
    return;
  }
  if (motionType == MotionType::Swing)
    SwingObject(x > 0 ? rightSideAngle : leftSideAngle);
  else
    MoveObject();
}

void InteractiveMotionObject::SwingObject(float angle) {
  StopRoutine(swingRoutine);
  // Read before the flip below: an open part goes back to originAngle whatever angle was passed, a
  // closed one goes to angle.
  float target = _isOpen ? originAngle : angle;
  if (!motionPart) return;
  // Has to come before the routine starts, since Swing reads _isOpen to choose between the open
  // and close events.
  _isOpen = !_isOpen;
  ReportState();
  swingRoutine = StartRoutine(Swing(target));
}

void InteractiveMotionObject::SwingObjectFrom(SwingDirection direction) {
  SwingObject(direction == SwingDirection::LeftSide ? leftSideAngle : rightSideAngle);
}

engine::Routine InteractiveMotionObject::Swing(float angle) {
  _inMotion = true;
  motionEvent.onMotionStartEvent.Invoke();
  co_await engine::EndOfFrame();
  (_isOpen ? motionEvent.onMotionOpenEvent : motionEvent.onMotionCloseEvent).Invoke();
  glm::vec3 axis = AxisOf(swingAxis);
  if (axis == glm::vec3(0.0f)) {
    _inMotion = false;
    motionEvent.onMotionStopEvent.Invoke();
    co_return;
  }
  // An absolute local rotation, not a turn added to the present one, so a tilt the part had about
  // other axes is blended away.
  const glm::quat target = glm::angleAxis(glm::radians(angle), axis);
  for (;;) {
    engine::Object* part = motionPart.get();
    if (!part) break;
    glm::quat now = part->transform().localRotation;
    // The same rotation may be held with the opposite sign; compare on the target's side.
    if (glm::dot(now, target) < 0) now = -now;
    // Compares sines of half angles, not degrees. For 90 degrees about Up the target part is about
    // 0.707, and the 0.01 margin ends the loop roughly 1.6 degrees short; the exact target is set
    // after the loop.
    if (std::abs(AxisPart(now, swingAxis) - AxisPart(target, swingAxis)) <= 0.01f) break;
    // Covers a share of what remains, so the part slows as it nears the target. A step of 0.02 s
    // at speed 5 gives 0.1, a tenth of the rest each frame; the clamp keeps a high speed from
    // overshooting.
    part->transform().localRotation =
        Nlerp(now, target, Clamp01(engine::World::current().time.fixedDeltaTime * actionSpeed));
    co_await engine::NextFrame();
  }
  if (engine::Object* part = motionPart.get()) part->transform().localRotation = target;
  _inMotion = false;
  motionEvent.onMotionStopEvent.Invoke();
}

void InteractiveMotionObject::MoveObject() {
  StopRoutine(moveRoutine);
  if (!originOffset || !targetOffset) return;
  // Chosen from the state before the flip: an open part heads for the closed marker, a closed one
  // for the open marker.
  engine::Ref<engine::Object> target = _isOpen ? originOffset : targetOffset;
  _isOpen = !_isOpen;
  ReportState();
  moveRoutine = StartRoutine(Slide(target));
}

engine::Routine InteractiveMotionObject::Slide(engine::Ref<engine::Object> target) {
  _inMotion = true;
  motionEvent.onMotionStartEvent.Invoke();
  co_await engine::EndOfFrame();
  (_isOpen ? motionEvent.onMotionOpenEvent : motionEvent.onMotionCloseEvent).Invoke();
  for (;;) {
    engine::Object* part = motionPart.get();
    engine::Object* marker = target.get();
    if (!part || !marker) break;
    // Both positions are read again each frame, so the slide follows a marker that moves, such as
    // one on a moving parent.
    glm::vec3 from = part->transform().position(), to = marker->transform().position();
    glm::vec3 d = to - from;
    float before = glm::dot(d, d);
    // A squared length: 1e-10 means within 0.00001 units of the marker.
    if (before < 1e-10f) break;
    glm::vec3 next = from + d * Clamp01(engine::World::current().time.fixedDeltaTime * actionSpeed);
    glm::vec3 left = to - next;
    // Far from the origin the steps can round away to nothing: arrive instead of creeping forever.
    // (A speed of 0 never moves and never arrives.)
    if (actionSpeed > 0 && glm::dot(left, left) >= before) {
      part->transform().SetPosition(to);
      break;
    }
    part->transform().SetPosition(next);
    co_await engine::NextFrame();
  }
  _inMotion = false;
  motionEvent.onMotionStopEvent.Invoke();
}

// The state a click asked for, as the player would tell it; "stopped" when something is in the way.
void InteractiveMotionObject::ReportState() const {
  engine::Report("door", object().name + (_isOpen ? " opened" : " closed"));
}

void InteractiveMotionObject::EndAllAction() {
  // Contact calls arrive repeatedly while something touches; this lets only those during a motion
  // report and fire the break event.
  if (!_inMotion) return;
  StopRoutine(swingRoutine);
  StopRoutine(moveRoutine);
  engine::Report("door", object().name + " stopped");
  motionEvent.onMotionBreakEvent.Invoke();
  // A stopped coroutine never reaches its own last lines, so the flag is cleared here and no stop
  // event follows the break.
  _inMotion = false;
}

void InteractiveMotionObject::OnCollisionStay(engine::Collision&) { EndAllAction(); }
void InteractiveMotionObject::OnTriggerStay(engine::Collider*) { EndAllAction(); }

void InteractiveMotionObject::Reflect(engine::Archive& a) {
  InteractiveObject::Reflect(a);
  a("_motionInteractiveTips", _motionInteractiveTips);
  a("motionPart", motionPart);
  a("actionSpeed", actionSpeed);
  a("motionType", motionType);
  a("swingAxis", swingAxis);
  a("originAngle", originAngle);
  a("leftSideAngle", leftSideAngle);
  a("rightSideAngle", rightSideAngle);
  a("originOffset", originOffset);
  a("targetOffset", targetOffset);
  a("motionEvent", motionEvent);
}

void DrawerContainer::Adopt(engine::Object& other) {
  // Only objects with a PickablesObject are taken along; other contacts keep their parent.
  if (other.GetComponent<PickablesObject>()) other.transform().SetParent(&transform(), true);
}

void DrawerContainer::Release(engine::Object& other) {
  // Frees direct children only, so an object that has meanwhile been given another parent keeps
  // it.
  if (other.transform().parent() == &transform()) other.transform().SetParent(nullptr, true);
}

void DrawerContainer::OnCollisionEnter(engine::Collision& c) {
  if (engine::Object* o = ContactObject(c.collider)) Adopt(*o);
}
void DrawerContainer::OnCollisionExit(engine::Collision& c) {
  if (engine::Object* o = ContactObject(c.collider)) Release(*o);
}
void DrawerContainer::OnTriggerEnter(engine::Collider* other) {
  if (engine::Object* o = ContactObject(other)) Adopt(*o);
}
void DrawerContainer::OnTriggerExit(engine::Collider* other) {
  if (engine::Object* o = ContactObject(other)) Release(*o);
}

bool CombineObject::CanCombine() const {
  InteractiveObject* carried = PickablesController::CurrentPickedObject();
  return carried && carried != this;
}

CombineInfo CombineObject::GetCombineInfo(const engine::Object* obj) const {
  // The first matching entry wins when a target is listed twice. A null obj matches nothing, and
  // the empty CombineInfo returned then, with no combineTarget, is how callers recognise a
  // refusal.
  for (const CombineInfo& info : combineInfo)
    if (obj && info.combineTarget.get() == obj) return info;
  return CombineInfo();
}

CombineInfo CombineObject::TryCombineObject(const engine::Object* obj) {
  CombineInfo info = GetCombineInfo(obj);
  engine::Report("combine", (obj ? obj->name : std::string("nothing")) +
                                (info.combineTarget ? " into " : " refused by ") + object().name);
  if (!info.combineTarget) CombineFail.Invoke();
  return info;
}

void CombineObject::OnMouseInteractiveEnter() {
  if (CanCombine()) InteractiveObject::OnMouseInteractiveEnter();
}

void CombineObject::OnMouseInteractiveClick() {
  if (!CanCombine()) return;
  engine::Object& carried = PickablesController::CurrentPickedObject()->object();
  // CombineFail listeners may destroy this object during the call below; the reference shows
  // whether members can still be touched.
  engine::Ref<CombineObject> self(this);
  CombineInfo info = TryCombineObject(&carried);
  if (!self) return;
  if (engine::Object* target = info.combineTarget.get()) {
    if (auto* body = target->GetComponent<engine::Rigidbody>()) {
      // Made kinematic and stilled so that physics does not carry it away from its offset.
      body->isKinematic = true;
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    // Parent first: localPosition is measured from the parent, so an offset set earlier would
    // refer to the old one.
    target->transform().SetParent(&transform());
    target->transform().localPosition = info.offset;
  }
  // Reached after a refusal too, so the click event and tips do not depend on the object being
  // accepted.
  InteractiveObject::OnMouseInteractiveClick();
}

void CombineObject::Reflect(engine::Archive& a) {
  InteractiveObject::Reflect(a);
  a("combineInfo", combineInfo);
  a("CombineFail", CombineFail);
}
