// A base for interface items that move or fade themselves over game time.
#pragma once

#include <glm/glm.hpp>

#include "engine/events/delegate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Each tween eases toward its target by value + (target - value) x clamp01(frame time x speed), snaps
// once within a squared distance of 0.1 (positions) or an opacity difference of 0.1, then calls its
// callback. A new tween replaces the running one of its kind; the three kinds run side by side.
// Subclasses that override Awake call this one first.
class UIEffectTween : public engine::Behaviour {
  ENGINE_TYPE(UIEffectTween, engine::Behaviour)
 public:
  using Completed = engine::Delegate<void()>;

  // World position.
  void TweenToPos(glm::vec3 target, float speed, Completed onCompleted = Completed());
  // The rectangle's anchored position.
  void TweenToAnchoredPos(glm::vec2 target, float speed, Completed onCompleted = Completed());
  // The group opacity.
  void TweenToFade(float targetAlpha, float speed, Completed onCompleted = Completed());

  engine::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }
  engine::RectTransform* rectTransform() const { return _rectTransform.get(); }

  void Awake() override;
  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }

 private:
  engine::Routine PosTween(glm::vec3 target, float speed, Completed onCompleted);
  engine::Routine AnchoredPosTween(glm::vec2 target, float speed, Completed onCompleted);
  engine::Routine FadeTween(float target, float speed, Completed onCompleted);

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::RoutineHandle _anchoredPosCoroutine;
  engine::RoutineHandle _fadeCoroutine;
  engine::RoutineHandle _posCoroutine;
};
