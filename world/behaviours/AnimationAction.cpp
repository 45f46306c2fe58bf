/*
 * Links an action's play event to an animator: subscribed from Awake until OnDestroy, the receiver
 * passes each event's string to Play.
 */
#include "world/behaviours/AnimationAction.h"

void AnimationActionReceiver::Awake() {
  AnimationAction* a = action.get();
  if (!a) return;
  a->AnimationPlayEvent.Add({this, &AnimationActionReceiver::OnAnimationPlay});
  // Remembered apart from action, which may be changed later, so that OnDestroy unsubscribes from
  // the one joined here.
  subscribed_ = action;
}

void AnimationActionReceiver::OnDestroy() {
  if (AnimationAction* a = subscribed_.get())
    a->AnimationPlayEvent.Remove({this, &AnimationActionReceiver::OnAnimationPlay});
  subscribed_ = {};
}

void AnimationActionReceiver::OnAnimationPlay(const std::string& arg) {
  if (engine::Animator* animator = _animator.get()) animator->Play(arg);
}

void AnimationActionReceiver::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_animator", _animator);
  a("action", action);
}
