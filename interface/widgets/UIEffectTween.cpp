/*
 * Runs position, anchored-position and opacity tweens as engine routines. Each TweenTo call stops
 * the routine held in its own handle and starts a new one, which moves a share of the remaining
 * way per frame, sets the exact target at the end and goes through Done. Awake has to run first,
 * as it fetches the components that the anchored and fade tweens work on.
 */
#include "interface/widgets/UIEffectTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace {

// Compared with a squared length to spare the root; it equals a distance of about 0.32 units.
constexpr float kSnapSquaredDistance = 0.1f;
constexpr float kSnapAlpha = 0.1f;

// The upper clamp keeps a slow frame from overshooting: 0.5 s at speed 10 would give 5, but the
// step stops at 1, exactly on the target.
float Step(float speed) { return std::clamp(engine::time().deltaTime * speed, 0.0f, 1.0f); }

template <class V>
float SquaredDistance(const V& a, const V& b) {
  const V d = a - b;
  return glm::dot(d, d);
}

void Done(const UIEffectTween::Completed& cb) {
  if (cb && cb.alive()) cb();
}

}  // namespace

void UIEffectTween::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  // Adds the group when the object has none, so that a fade has an opacity to change.
  if (!_canvasGroup) _canvasGroup = object().AddComponent<engine::CanvasGroup>();
  _rectTransform = GetComponent<engine::RectTransform>();
}

void UIEffectTween::TweenToPos(glm::vec3 target, float speed, Completed onCompleted) {
  StopRoutine(_posCoroutine);
  _posCoroutine = StartRoutine(PosTween(target, speed, std::move(onCompleted)));
}

void UIEffectTween::TweenToAnchoredPos(glm::vec2 target, float speed, Completed onCompleted) {
  StopRoutine(_anchoredPosCoroutine);
  // Checked after the old tween is stopped; on this path nothing moves and onCompleted is not
  // called.
  if (!_rectTransform) {
    engine::LogWarning("UIEffectTween on '" + name() + "': no layout rectangle to move");
    return;
  }
  _anchoredPosCoroutine = StartRoutine(AnchoredPosTween(target, speed, std::move(onCompleted)));
}

void UIEffectTween::TweenToFade(float targetAlpha, float speed, Completed onCompleted) {
  StopRoutine(_fadeCoroutine);
  _fadeCoroutine = StartRoutine(FadeTween(targetAlpha, speed, std::move(onCompleted)));
}

engine::Routine UIEffectTween::PosTween(glm::vec3 target, float speed, Completed onCompleted) {
  engine::Transform& t = transform();
  // A start already in range, say 0.3 away (0.09 squared), skips the loop and completes without
  // waiting for a frame.
  while (SquaredDistance(t.position(), target) > kSnapSquaredDistance) {
    const glm::vec3 p = t.position();
    t.SetPosition(p + (target - p) * Step(speed));
    co_await engine::NextFrame();
  }
  t.SetPosition(target);
  Done(onCompleted);
}

engine::Routine UIEffectTween::AnchoredPosTween(glm::vec2 target, float speed, Completed onCompleted) {
  for (;;) {
    engine::RectTransform* rt = _rectTransform.get();
    // If the rectangle is gone the routine ends without calling onCompleted.
    if (!rt) co_return;
    const glm::vec2 p = rt->anchoredPosition();
    if (SquaredDistance(p, target) <= kSnapSquaredDistance) break;
    rt->SetAnchoredPosition(p + (target - p) * Step(speed));
    co_await engine::NextFrame();
  }
  if (engine::RectTransform* rt = _rectTransform.get()) rt->SetAnchoredPosition(target);
  Done(onCompleted);
}

engine::Routine UIEffectTween::FadeTween(float target, float speed, Completed onCompleted) {
  for (;;) {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) co_return;
    if (std::fabs(group->alpha - target) <= kSnapAlpha) break;
    group->alpha += (target - group->alpha) * Step(speed);
    co_await engine::NextFrame();
  }
  if (engine::CanvasGroup* group = _canvasGroup.get()) group->alpha = target;
  Done(onCompleted);
}
