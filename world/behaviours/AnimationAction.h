// A designer asset through which any wired event makes animated objects play a state by name: each
// receiver listening to the asset plays it on its animation player.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"

class AnimationAction final : public engine::Asset {
  ENGINE_TYPE(AnimationAction, engine::Asset)
 public:
  engine::Multicast<const std::string&> AnimationPlayEvent;

  // Designer-wired.
  void Play(const std::string& statusName) { AnimationPlayEvent.Invoke(statusName); }

  void Reflect(engine::Archive& a) override { engine::Asset::Reflect(a); }
};

class AnimationActionReceiver final : public engine::Behaviour {
  ENGINE_TYPE(AnimationActionReceiver, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<AnimationAction> action;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnAnimationPlay(const std::string& arg);
  engine::Ref<AnimationAction> subscribed_;  // what Awake subscribed to, so a later change of `action` cannot
                                             // leave the handler behind
};
