/*
 * Runs small behaviours that work independently of one another. Awake or Start captures components
 * and starting state, later work happens in FixedUpdate, pointer callbacks or routines, and
 * outcomes leave through bound events. Targets and components are held as Refs and tested at use,
 * so a missing one ends the step quietly.
 */
#include "world/behaviours/Behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Counts first and compares afterwards: with count 3 the third call raises the event, while with
// count 0 the first call already stands at 1 and raises nothing.
void Counter::AddCount() {
  ++currentCount;
  if (currentCount == count) OnCountedEvent.Invoke();
}

void Counter::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("count", count);
  a("OnCountedEvent", OnCountedEvent);
}

void Destoryer::OnEnable() {
  if (delayTime <= 0) {
    world().Destroy(&object());
    return;
  }
  StartRoutine(DestroyLater(delayTime));
}

engine::Routine Destoryer::DestroyLater(float seconds) {
  co_await engine::WaitSeconds(seconds);
  world().Destroy(&object());
}

void Destoryer::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("delayTime", delayTime);
}

// Solves dot(origin + dir * enter, normal) = distance, so enter counts in lengths of dir. With
// normal and dir (0,0,1) and distance 5, an origin at z 2 gives 3; one at z 8 gives -3 and false.
bool DragPlane::Raycast(glm::vec3 origin, glm::vec3 dir, float& enter) const {
  float along = glm::dot(dir, normal);
  if (std::abs(along) < 1e-8f) {
    enter = 0;
    return false;
  }
  enter = (distance - glm::dot(origin, normal)) / along;
  return enter > 0;
}

void DraggableObject::Start() {
  myMainCamera = engine::Ref<engine::Component>(engine::Camera::main());
  _rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
}

bool DraggableObject::PointerOnPlane(glm::vec3& point) const {
  // The cast holds because Start fills this Ref from Camera::main() and nothing else writes it.
  auto* cam = static_cast<engine::Camera*>(myMainCamera.get());
  if (!cam) return false;
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::Get().mousePosition());
  float enter = 0;
  if (!dragPlane.Raycast(ray.origin, ray.direction, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

// Fixes one plane for the whole drag, through the object and facing along the camera's view, so
// the object keeps its depth. The offset from the hit point to the object stops it from jumping to
// the pointer.
void DraggableObject::OnMouseDown() {
  auto* cam = static_cast<engine::Camera*>(myMainCamera.get());
  if (!cam) return;
  glm::vec3 p = _rigidbody ? _rigidbody->position() : transform().position();
  dragPlane.normal = cam->transform().forward();
  dragPlane.distance = glm::dot(dragPlane.normal, p);
  glm::vec3 hit;
  if (PointerOnPlane(hit)) offset = p - hit;
}

void DraggableObject::OnMouseDrag() {
  glm::vec3 hit;
  if (!PointerOnPlane(hit)) return;
  if (engine::Rigidbody* body = _rigidbody.get())
    body->MovePosition(hit + offset);
  else
    transform().SetPosition(hit + offset);
}

void DraggableObject::OnMouseUp() {
  if (engine::Rigidbody* body = _rigidbody.get()) body->isKinematic = false;
}

void LookAt::FixedUpdate() {
  engine::Object* t = target.get();
  if (!t) return;
  float k = Clamp01(world().time.fixedDeltaTime * speed);
  glm::vec3 goal = t->transform().position();
  lookPosition = goal + (lookPosition - goal) * k;
  transform().LookAt(lookPosition);
}

void LookAt::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("target", target);
  a("speed", speed);
}

void MouseClickEvent::Reflect(engine::Archive& a) {
  engine::ColliderPointerHandler::Reflect(a);
  a("OnMouseClick", OnMouseClick);
}

void MoveTo::Awake() { originPos = transform().position(); }

// Scatters the start in a box around the current position: at x 10 with centre 1 and extent 2, x
// falls between 9 and 13. Awake must have stored originPos first, or OnDisable would return to the
// wrong place.
void MoveTo::OnEnable() {
  engine::Random& r = engine::Random::Get();
  glm::vec3 p = transform().position();
  glm::vec3 lo = p + randomOffset.center - randomOffset.extents;
  glm::vec3 hi = p + randomOffset.center + randomOffset.extents;
  transform().SetPosition({r.Range(lo.x, hi.x), r.Range(lo.y, hi.y), r.Range(lo.z, hi.z)});
}

void MoveTo::OnDisable() { transform().SetPosition(originPos); }

void MoveTo::FixedUpdate() {
  engine::Object* t = target.get();
  if (!t) return;
  glm::vec3 v = t->transform().position() - transform().position();
  // Compares the squared distance, so arrival means within about 0.32 units. Returning here also
  // keeps a zero vector away from normalize.
  if (glm::dot(v, v) <= 0.1f) {
    transform().SetPosition(originPos);
    object().SetActive(false);
    return;
  }
  // Along the object's own axes, as the designers tuned it.
  glm::vec3 step = glm::normalize(v) * speed * world().time.fixedDeltaTime;
  transform().SetPosition(transform().position() + transform().rotation() * step);
}

void MoveTo::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("target", target);
  a("speed", speed);
  a("randomOffset", randomOffset);
}

// origin_pos holds an anchored position when there is a RectTransform and a transform position
// otherwise. Reset picks the same branch, so the two must change together.
void Reseter::Awake() {
  _rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  _rigidbody2D = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  if (engine::RectTransform* rt = _rectTransform.get())
    origin_pos = glm::vec3(rt->anchoredPosition(), 0.0f);
  else
    origin_pos = transform().position();
  origin_scale = transform().localScale;
  origin_rot = transform().rotation();
  origin_active = object().activeSelf();
}

void Reseter::Reset() {
  if (engine::Rigidbody2D* body = _rigidbody2D.get()) body->SetVelocity(glm::vec2(0.0f));
  if (engine::RectTransform* rt = _rectTransform.get())
    rt->SetAnchoredPosition(glm::vec2(origin_pos));
  else
    transform().SetPosition(origin_pos);
  transform().localScale = origin_scale;
  transform().SetRotation(origin_rot);
  object().SetActive(origin_active);
  ResetAction.Invoke();
}

void Reseter::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("ResetAction", ResetAction);
}

void TimeWait::StartTime() {
  if (hasProgram_) return;
  hasProgram_ = true;
  TimeWaitProgram = StartRoutine(Wait());
}

void TimeWait::StopTime() {
  if (!hasProgram_) return;
  StopRoutine(TimeWaitProgram);
  hasProgram_ = false;
}

// StartTime does nothing while hasProgram_ is set, so the stop has to come first. With waitTime
// 0.5, a restart at 0.3 s moves the event to 0.8 s.
void TimeWait::ReStartTime() {
  StopTime();
  StartTime();
}

engine::Routine TimeWait::Wait() {
  co_await engine::WaitSeconds(waitTime);
  OnTimeOver.Invoke();
}

void TimeWait::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("waitTime", waitTime);
  a("OnTimeOver", OnTimeOver);
}

void Tween::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("OnTweenStart", OnTweenStart);
  a("OnTweenEnd", OnTweenEnd);
}

// Ends a slide already under way so that two never pull on the same element; the interrupted one
// raises no OnTweenEnd.
void UIPositionTween::PlayTween() {
  StopRoutine(moveCor);
  moveCor = StartRoutine(Slide());
}

engine::Routine UIPositionTween::Slide() {
  OnTweenStart.Invoke();
  for (;;) {
    // Looked up again on every pass, so a moving target is followed and a lost one ends the slide
    // without OnTweenEnd.
    engine::RectTransform* own = GetComponent<engine::RectTransform>();
    engine::RectTransform* goal = target.get();
    if (!own || !goal) co_return;
    glm::vec2 from = own->anchoredPosition(), to = goal->anchoredPosition();
    glm::vec2 d = to - from;
    // Each pass closes a share of the remaining gap: at moveSpeed 6 and a 0.02 s fixed step, 100
    // units become 88, then 77.44. Such steps only creep closer, so within about 0.32 units the
    // element snaps to the target.
    if (glm::dot(d, d) > 0.1f) {
      own->SetAnchoredPosition(from + d * Clamp01(world().time.fixedDeltaTime * moveSpeed));
    } else {
      own->SetAnchoredPosition(to);
      OnTweenEnd.Invoke();
      co_await engine::NextFrame();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void UIPositionTween::Reflect(engine::Archive& a) {
  Tween::Reflect(a);
  a("target", target);
  a("moveSpeed", moveSpeed);
}
