/*
 * Contacts in 3D and 2D all go through Contact, which tests the other object, starts a delayed
 * routine that holds the callback, and marks the trigger fired. When the delay ends, the callback
 * runs the code-side function if one applies, then the wired event. Enter, stay and exit share one
 * fired flag, so with once set, whichever phase is accepted first uses the trigger up.
 */
#include "world/trigger/Trigger.h"

#include <algorithm>
#include <cctype>

#include "engine/core/report.h"
#include "engine/data/archive.h"

namespace {
// An empty string counts as blank, since all_of is true over nothing. Taking unsigned char keeps
// isspace defined for bytes above 127.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

bool TriggerBase::CanTrigger(int layer) const {
  // A mask of 5 has bits 0 and 2 set, so layers 0 and 2 pass and layer 1 does not; the default
  // mask of 0 lets nothing through. The range is tested first because shifting by a negative count
  // or by 32 is undefined.
  return layer >= 0 && layer < 32 && (m_whoCanTrigger & (1u << layer)) != 0;
}

bool TriggerBase::Accepts(engine::Object& other) const {
  if (!CanTrigger(other.layer)) return false;
  if (once && _triggered) return false;
  // A target that is unset or gone restricts nothing, and the layer and tag alone decide.
  if (engine::Object* only = target.get(); only && only != &other) return false;
  if (!Blank(contactTag) && other.tag != contactTag) return false;
  return true;
}

void TriggerBase::Contact(engine::Object& other, Phase, std::function<void()> callback) {
  if (!Accepts(other)) return;
  // Always deferred, also for no delay: the effects never run inside the physics report.
  StartRoutine(WaitForInvoke(delayTime, std::move(callback)));
  // Marked at the contact, not when the event is raised, so with once set a second contact during
  // the delay is refused.
  _triggered = true;
}

// The callback is taken by value to live in the routine's frame; a reference would dangle once
// Contact had returned.
engine::Routine TriggerBase::WaitForInvoke(float time, std::function<void()> callBack) {
  co_await engine::WaitSeconds(time);
  if (callBack) callBack();
}

// The collision record is copied: the wait outlives the physics report it came from, and a record
// whose collider has gone by then is not handed on.
void TriggerBase::OnCollisionEnter(engine::Collision& c) {
  Contact(c.object(), Phase::Enter, [this, c, alive = engine::Ref<engine::Collider>(c.collider)] {
    if (collisionEnter && alive) collisionEnter(c);
    engine::Report("trigger", object().name);
    onEnterEvent.Invoke();
    AfterEnterEvent();
  });
}
void TriggerBase::OnCollisionStay(engine::Collision& c) {
  Contact(c.object(), Phase::Stay, [this, c, alive = engine::Ref<engine::Collider>(c.collider)] {
    if (collisionStay && alive) collisionStay(c);
    onStayEvent.Invoke();
  });
}
void TriggerBase::OnCollisionExit(engine::Collision& c) {
  Contact(c.object(), Phase::Exit, [this, c, alive = engine::Ref<engine::Collider>(c.collider)] {
    if (collisionExit && alive) collisionExit(c);
    onExitEvent.Invoke();
  });
}

void TriggerBase::OnTriggerEnter(engine::Collider* other) {
  // Held as a reference because the collider may go during the delay. Unlike the collision
  // handlers, this one still calls its function then, so triggerEnter must accept null.
  engine::Ref<engine::Collider> ref(other);
  Contact(other->object(), Phase::Enter, [this, ref] {
    if (triggerEnter) triggerEnter(ref.get());
    engine::Report("trigger", object().name);
    onEnterEvent.Invoke();
    AfterEnterEvent();
  });
}
void TriggerBase::OnTriggerStay(engine::Collider* other) {
  engine::Ref<engine::Collider> ref(other);
  Contact(other->object(), Phase::Stay, [this, ref] {
    if (triggerStay) triggerStay(ref.get());
    onStayEvent.Invoke();
  });
}
void TriggerBase::OnTriggerExit(engine::Collider* other) {
  engine::Ref<engine::Collider> ref(other);
  Contact(other->object(), Phase::Exit, [this, ref] {
    if (triggerExit) triggerExit(ref.get());
    onExitEvent.Invoke();
  });
}

// The enter sequence for 2D contacts. AfterEnterEvent comes last, so a subclass acts after the
// wired calls.
void TriggerBase::RaiseEnter() {
  engine::Report("trigger", object().name);
  onEnterEvent.Invoke();
  AfterEnterEvent();
}

void TriggerBase::OnCollisionEnter2D(engine::Collision2D& c) {
  Contact(c.object(), Phase::Enter, [this] { RaiseEnter(); });
}
void TriggerBase::OnCollisionStay2D(engine::Collision2D& c) {
  Contact(c.object(), Phase::Stay, [this] { onStayEvent.Invoke(); });
}
void TriggerBase::OnCollisionExit2D(engine::Collision2D& c) {
  Contact(c.object(), Phase::Exit, [this] { onExitEvent.Invoke(); });
}
void TriggerBase::OnTriggerEnter2D(engine::Collider2D* other) {
  Contact(other->object(), Phase::Enter, [this] { RaiseEnter(); });
}
void TriggerBase::OnTriggerStay2D(engine::Collider2D* other) {
  Contact(other->object(), Phase::Stay, [this] { onStayEvent.Invoke(); });
}
void TriggerBase::OnTriggerExit2D(engine::Collider2D* other) {
  Contact(other->object(), Phase::Exit, [this] { onExitEvent.Invoke(); });
}

// The fired flag is not listed, so it is neither read from content nor written to it.
void TriggerBase::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("target", target);
  a("contactTag", contactTag);
  a("m_whoCanTrigger", m_whoCanTrigger);
  a("once", once);
  a("delayTime", delayTime);
  a("onEnterEvent", onEnterEvent);
  a("onStayEvent", onStayEvent);
  a("onExitEvent", onExitEvent);
}

// Raising the enter event marks this copy fired, after the designer's own calls.
void Trigger::AfterEnterEvent() { SetTriggered(); }
