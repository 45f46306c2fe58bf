/*
 * Carries one object from pick to release. Input callbacks only record what the player wants;
 * Update turns a recorded request into a put or a throw, and LateUpdate eases the carried object
 * to the hold or inspect point. A put runs through the Glide coroutine, whose callback releases
 * the object and then empties the hands. _currentPickedObject says what is carried, and
 * _lerpLocked makes picks, puts and throws refuse while a glide is moving.
 */
#include "world/interactive/PickablesController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractivePlace.h"
#include "world/interactive/PickablesObject.h"

namespace {

// Kept through World::Static, so each world finds its own controller.
struct Cache {
  engine::Ref<PickablesController> instance;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Spherical interpolation of two vectors about the origin: the direction turns, the length blends.
glm::vec3 SlerpVector(glm::vec3 a, glm::vec3 b, float t) {
  // From (2,0,0) to (0,4,0) at t = 0.5 the direction turns 45 degrees and the length becomes 3,
  // which gives about (2.12, 2.12, 0).
  float la = glm::length(a), lb = glm::length(b);
  // A vector near zero has no direction to turn, so plain linear blending is used.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  glm::vec3 da = a / la, db = b / lb;
  float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  glm::vec3 dir;
  // Parallel or opposite vectors make the sine nearly 0, and the division below would blow up. The
  // tiny offset keeps normalize away from a zero vector when opposite directions cancel at the
  // halfway point.
  if (angle < 1e-4f || std::abs(std::sin(angle)) < 1e-4f)
    dir = glm::normalize(da + (db - da) * t + glm::vec3(1e-9f));
  else
    dir = (std::sin((1 - t) * angle) * da + std::sin(t * angle) * db) / std::sin(angle);
  return dir * (la + (lb - la) * t);
}

void RotateAround(engine::Transform& t, glm::vec3 point, glm::vec3 axis, float degrees) {
  // Normalizing a zero axis would give NaN and spoil the transform.
  if (glm::dot(axis, axis) < 1e-12f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  t.SetPosition(point + q * (t.position() - point));
  t.SetRotation(glm::normalize(q * t.rotation()));
}

PickablesObject* PickableOf(engine::Object& o) { return o.GetComponent<PickablesObject>(); }

}  // namespace

PickablesController* PickablesController::Instance() {
  if (!engine::World::exists()) return nullptr;
  engine::World& w = engine::World::current();
  Cache& c = w.Static<Cache>();
  // The search is repeated while the reference is empty, so a controller that appears later is
  // still found.
  if (!c.instance) c.instance = engine::Ref<PickablesController>(w.FindFirst<PickablesController>());
  return c.instance.get();
}

InteractiveObject* PickablesController::CurrentPickedObject() {
  PickablesController* c = Instance();
  return c ? c->_currentPickedObject.get() : nullptr;
}

bool PickablesController::IsHoldObject() { return CurrentPickedObject() != nullptr; }

InteractiveMouseRay* PickablesController::MouseRay() const { return mouseRay.get(); }

void PickablesController::Awake() {
  mouseRay = engine::Ref<InteractiveMouseRay>(InteractiveManager::MouseRay());
  if (InputManager* hub = InputManager::Instance()) {
    _hub = engine::Ref<engine::Behaviour>(hub);
    _pickablesControllerOperation = hub->GetOperation<PickablesControllerOperation>();
    _pickablesControllerOperation->OnPickPutObject.Add({this, &PickablesController::OnPickPut});
    _pickablesControllerOperation->OnWatchingObject.Add({this, &PickablesController::OnWatching});
    _pickablesControllerOperation->OnWatchingAxisUpdate.Add({this, &PickablesController::OnWatchingAxis});
  }
}

void PickablesController::OnDestroy() {
  // The operation is a raw pointer obtained from the hub, so it is touched only while the hub
  // reference still holds.
  if (!_hub || !_pickablesControllerOperation) return;
  _pickablesControllerOperation->OnPickPutObject.Remove({this, &PickablesController::OnPickPut});
  _pickablesControllerOperation->OnWatchingObject.Remove({this, &PickablesController::OnWatching});
  _pickablesControllerOperation->OnWatchingAxisUpdate.Remove({this, &PickablesController::OnWatchingAxis});
}

// Remembers whether the hands were full when asked, so a pick and a put never share a frame.
void PickablesController::OnPickPut() { _inputPut = _currentPickedObject.get() != nullptr; }

void PickablesController::PickObject(PickablesObject& target) {
  if (_currentPickedObject || _lerpLocked) return;
  const PickPutObjectConfig& config = target.pickPutObjectConfig;
  // A kinematic body is not moved by gravity or contacts, which would fight the easing in
  // LateUpdate.
  if (auto* body = target.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (auto* collider = target.GetComponent<engine::Collider>()) collider->SetEnabled(config.enableCollider);
  // Taken from the scale at creation, not the current one, so every release returns to the same
  // size.
  beforePickedScale = target.originScale;
  engine::Report("pick", target.object().name);
  // A handler of the event may destroy the target, so it is checked again before use. The hands
  // still count as empty while the handlers run, because SetHandTrans fills them afterwards.
  engine::Ref<PickablesObject> alive(&target);
  target.pickableEvent.OnObjectPicked.Invoke();
  if (alive) SetHandTrans(target.object());
}

void PickablesController::SetHandTrans(engine::Object& obj) {
  _currentPickedObject = engine::Ref<InteractiveObject>(obj.GetComponent<InteractiveObject>());
  engine::Transform& t = obj.transform();
  t.localPosition = glm::vec3(0.0f);
  PickablesObject* p = PickableOf(obj);
  glm::vec3 euler = p ? p->pickPutObjectConfig.pickLocalEuler : glm::vec3(0.0f);
  t.SetLocalEulerAngles(euler);
  if (p && glm::dot(p->pickPutObjectConfig.pickedScale, p->pickPutObjectConfig.pickedScale) >= 1e-10f)
    t.localScale = p->pickPutObjectConfig.pickedScale;
}

void PickablesController::Update() {
  // The downcast holds because Awake stores nothing but an InputManager in _hub.
  InputManager* hub = static_cast<InputManager*>(_hub.get());
  // Frozen: a waiting request stays for later.
  if (!hub || hub->Disable()) return;
  // Within reach the object is put where the ray points; beyond it, the same input throws it.
  if (_inputPut && _currentPickedObject) {
    if (_currentPickedObject->CanInteractiveDisntance())
      PutObject();
    else
      TryDropObject();
  }
  // Cleared even if the put was refused, so a request is tried once and not repeated on later
  // frames.
  _inputPut = false;
  if (_currentPickedObject && watchPosTransform) {
    // _watched remembers the last state announced, so each event fires once per change and not on
    // every frame.
    if (_inputWatching && !_watched) {
      onWatchStart.Invoke();
      _watched = true;
    } else if (!_inputWatching && _watched) {
      onWatchEnd.Invoke();
      _watched = false;
    }
  }
}

void PickablesController::LateUpdate() {
  InteractiveObject* carried = _currentPickedObject.get();
  if (!carried) return;
  engine::Object* watch = watchPosTransform.get();
  bool inspecting = _inputWatching && watch;
  engine::Transform& hold = inspecting ? watch->transform() : transform();
  engine::Transform& t = carried->transform();
  // The fixed step, not the frame time: the easing takes the same frames at any frame rate.
  float factor = Clamp01(world().time.fixedDeltaTime * pickSpeed);
  // Covers a fixed fraction of the remaining distance. With a fixed step of 0.02 and pickSpeed 10
  // the factor is 0.2: an object 1 unit away is 0.8 away after one frame and 0.64 after two. The
  // clamp to 1 prevents overshoot.
  t.SetPosition(t.position() + (hold.position() - t.position()) * factor);
  if (inspecting) {
    glm::vec3 point = hold.position();
    // Both axes come from the inspect point, not from the object, so the same input turns it the
    // same way whatever its current orientation.
    RotateAround(t, point, hold.up(), -(watchRotateSpeed * fMouseX));
    RotateAround(t, point, hold.right(), watchRotateSpeed * fMouseY);
  }
}

void PickablesController::PutObject() {
  InteractiveObject* carried = _currentPickedObject.get();
  InteractiveMouseRay* ray = mouseRay.get();
  // The ray may not have been available in Awake, so it is looked up again here.
  if (!ray) ray = (mouseRay = engine::Ref<InteractiveMouseRay>(InteractiveManager::MouseRay())).get();
  if (!carried || _lerpLocked || !ray) return;
  engine::Object* hitObject = ray->Hit().object.get();
  // With nothing under the ray the object simply stays in the hands.
  if (!hitObject) return;
  engine::Object& obj = carried->object();
  obj.transform().SetParent(nullptr, true);

  InteractivePlace* place = nullptr;
  for (InteractivePlace* p : hitObject->GetComponentsInChildren<InteractivePlace>())
    if (p->ObjectCanPutPlace()) {
      // The first accepting place among the hit object and its children wins.
      place = p;
      break;
    }
  glm::vec3 targetPos;
  glm::quat targetRot;
  std::function<void(engine::Object&)> end;
  if (place) {
    targetPos = glm::vec3(0.0f);
    targetRot = glm::quat(1, 0, 0, 0);
    // The place may go away during the glide, so the callback holds a reference and checks it at
    // the end.
    engine::Ref<InteractivePlace> target(place);
    end = [target](engine::Object& o) {
      if (InteractivePlace* p = target.get()) p->PutObject(o);
    };
  } else {
    // Moves the target out along the surface normal by the length of the carried scale: a scale of
    // (1,1,1) gives about 1.73 units.
    targetPos = ray->Hit().point + ray->Hit().normal * glm::length(obj.transform().localScale);
    targetRot = obj.transform().rotation();
    end = [this](engine::Object& o) { PutObject(o); };
  }
  engine::Ref<engine::Object> putRef(&obj);
  auto finish = [this, end, putRef](engine::Object& o) {
    engine::Report("put", o.name);
    if (PickablesObject* p = PickableOf(o)) p->pickableEvent.OnObjectPutted.Invoke();
    // An OnObjectPutted handler may have destroyed the object, so the reference is tested before
    // the release step.
    if (putRef) end(o);
    // Emptied last, so the event handlers above still see the object as carried.
    _currentPickedObject = nullptr;
  };
  ObjectToTargetPos(obj, finish, targetPos, beforePickedScale, targetRot, putSpeed);
  EndWatchAndTips();
}

void PickablesController::ObjectToTargetPos(engine::Object& obj,
                                            std::function<void(engine::Object&)> callBack,
                                            glm::vec3 targetPos, glm::vec3 targetScale,
                                            glm::quat targetQuaternion, float speed) {
  if (_lerpLocked) return;
  // A previous glide may have dropped its lock and still be waiting to call back; stopping it
  // cancels that callback.
  StopRoutine(putRoutine);
  obj.transform().SetParent(nullptr, true);
  putRoutine = StartRoutine(Glide(engine::Ref<engine::Object>(&obj), std::move(callBack), targetPos,
                                  targetScale, targetQuaternion, speed));
}

// The parameters are taken by value because the coroutine resumes after its caller has returned,
// when references to the caller's locals would dangle.
engine::Routine PickablesController::Glide(engine::Ref<engine::Object> obj,
                                           std::function<void(engine::Object&)> callBack, glm::vec3 targetPos,
                                           glm::vec3 targetScale, glm::quat targetRot, float speed) {
  _lerpLocked = true;
  co_await engine::NextFixedStep();
  // The fraction covered per frame; any speed of 1 or more reaches the target in a single step.
  float t = Clamp01(speed);
  for (;;) {
    engine::Object* o = obj.get();
    // The object went away mid-glide: the hands are free again.
    if (!o) break;
    engine::Transform& tr = o->transform();
    glm::vec3 d = tr.position() - targetPos;
    // Closer than 1 unit, or with the lock cleared from elsewhere, the rest is covered by the snap
    // after the loop.
    if (glm::dot(d, d) <= 1.0f || !_lerpLocked) break;
    tr.SetPosition(SlerpVector(tr.position(), targetPos, t));
    tr.localScale = SlerpVector(tr.localScale, targetScale, t);
    tr.SetRotation(glm::slerp(tr.rotation(), targetRot, t));
    d = tr.position() - targetPos;
    if (glm::dot(d, d) <= 1.0f) break;
    co_await engine::NextFrame();
  }
  engine::Object* o = obj.get();
  if (!o) {
    _lerpLocked = false;
    _currentPickedObject = nullptr;
    co_return;
  }
  // The blending stops short of the target, so the exact pose is set here.
  o->transform().SetPosition(targetPos);
  o->transform().localScale = targetScale;
  o->transform().SetRotation(targetRot);
  _lerpLocked = false;
  co_await engine::NextFixedStep();
  // The object can also go away during the last wait, and then the hands must still be freed.
  if (engine::Object* done = obj.get())
    callBack(*done);
  else
    _currentPickedObject = nullptr;
}

void PickablesController::PutObject(engine::Object& obj) {
  obj.transform().SetParent(nullptr, true);
  obj.transform().localScale = beforePickedScale;
  PickablesObject* p = PickableOf(obj);
  // The collider comes back on unless the object's config turns it off; an object without a
  // PickablesObject gets it on.
  if (auto* collider = obj.GetComponent<engine::Collider>())
    collider->SetEnabled(!(p && !p->pickPutObjectConfig.enableCollider));
  if (auto* body = obj.GetComponent<engine::Rigidbody>()) {
    body->WakeUp();
    body->isKinematic = p && p->pickPutObjectConfig.isKinematic;
    body->useGravity = true;
  }
}

void PickablesController::TryDropObject() {
  InteractiveObject* carried = _currentPickedObject.get();
  if (!carried || _lerpLocked) return;
  engine::Object& obj = carried->object();
  engine::Report("drop", obj.name);
  // Released before the impulse, since a kinematic body would not respond to it.
  PutObject(obj);
  if (auto* body = obj.GetComponent<engine::Rigidbody>()) {
    // Stays zero without a main camera, and the object then just falls.
    glm::vec3 dir(0.0f);
    if (engine::Camera* cam = engine::Camera::main()) {
      InteractiveMouseRay* ray = mouseRay.get();
      if (ray && ray->Hit().object)
        dir = ray->Hit().point - obj.transform().position();
      else
        dir = cam->transform().forward();
      float len = glm::length(dir);
      // An aim point almost on the object gives no usable direction, and dividing by its length
      // would give huge or NaN values.
      dir = len < 0.00001f ? glm::vec3(0.0f) : dir / len;
    }
    PickablesObject* p = PickableOf(obj);
    float strength = p && p->pickPutObjectConfig.dropForce > 0 ? p->pickPutObjectConfig.dropForce : dropForce;
    glm::vec3 g = engine::Physics::gravity();
    // Scales with the squared length of gravity, so its direction has no effect. With gravity
    // 9.81, strength 10 and a step of 0.02 the impulse is about 19.2.
    body->AddForce(dir * strength * glm::dot(g, g) * world().time.fixedDeltaTime, engine::ForceMode::Impulse);
  }
  // Also without a body: an inspection left announced would leak into the next carry.
  EndWatchAndTips();
  if (PickablesObject* p = PickableOf(obj)) p->pickableEvent.OnObjectDropped.Invoke();
  _currentPickedObject = nullptr;
}

void PickablesController::EndWatchAndTips() {
  if (_watched) {
    onWatchEnd.Invoke();
    // Keeps Update from announcing the same end twice. The input flag is left alone, so if it is
    // still held, the next carry announces a new start.
    _watched = false;
  }
  InteractiveManager::Instance()->SetInteractiveTips("");
}

void PickablesController::EndAllLerp() {
  StopAllRoutines();
  // A stopped Glide never reaches its own reset, and a lock left on would block every later pick,
  // put and throw. The put callback is dropped too, so the object stays in the hands.
  _lerpLocked = false;
}

void PickablesController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("putSpeed", putSpeed);
  a("pickSpeed", pickSpeed);
  a("dropForce", dropForce);
  a("watchPosTransform", watchPosTransform);
  a("watchRotateSpeed", watchRotateSpeed);
  a("onWatchStart", onWatchStart);
  a("onWatchEnd", onWatchEnd);
}
