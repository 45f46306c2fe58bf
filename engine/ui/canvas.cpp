#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

// Canvas.

bool Canvas::isRootCanvas() const {
  // Disabled canvases are passed over, so a canvas whose ancestors are all disabled counts as a
  // root.
  for (Object* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on to the top, so the outermost enabled canvas wins.
  for (Object* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  // Recurses once at most, since the canvas returned has no enabled canvas above it.
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
  const Screen& s = Screen::Get();
  return scaler->ScaleFor({float(s.width()), float(s.height())});
}

int Canvas::EffectiveSortingOrder() {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  return rootCanvas()->sortingOrder;
}

void Canvas::ForceUpdateCanvases() { EventSystem::Get().UpdateLayout(true); }

void Canvas::MarkLayoutDirty(const Object& object) {
  // Every canvas on the way up: which of them is the root that lays the tree out can change later.
  for (const Object* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* canvas = Cast<Canvas>(c.get())) canvas->layoutDirty_ = true;
}

void Canvas::DriveRoot(RectTransform& rt) const {
  const Screen& s = Screen::Get();
  glm::vec2 screen(float(s.width()), float(s.height()));
  float scale = scaleFactor();
  rt.anchorMin_ = rt.anchorMax_ = glm::vec2(0.0f);
  rt.pivot_ = glm::vec2(0.5f);
  // On a 1920x1080 screen at scale 2 this is 960x540, which the local scale of 2 brings back to
  // full size.
  rt.sizeDelta_ = screen / scale;
  rt.anchoredPosition_ = screen * 0.5f;
  Transform& t = rt.transform();
  glm::vec3 centre(screen * 0.5f, 0.0f);
  t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  t.localScale = glm::vec3(scale);
  // Under a parent, localPosition would be relative to that parent, so the pose goes through the
  // setters instead.
  if (t.parent()) {
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetPosition(centre);
  } else {
    t.localPosition = centre;
  }
  // Read back after both branches, because under a parent the local position can differ from the
  // centre.
  rt.written_ = glm::vec2(t.localPosition);
  rt.pushed_ = true;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  layoutDirty_ = true;
  EventSystem& es = EventSystem::Get();
  if (sequence_ == 0) sequence_ = es.NextCanvasSequence();
  es.AddCanvas(this);
}

void Canvas::OnDisable() {
  // During teardown the world may already be gone, and the event system is then not touched.
  if (World::exists()) EventSystem::Get().RemoveCanvas(this);
}

void Canvas::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("renderMode", renderMode);
  a("sortingOrder", sortingOrder);
  a("overrideSorting", overrideSorting);
}

// CanvasScaler.

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  glm::vec2 ratio = screen / referenceResolution;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
      return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Geometric blend, so a half match of a screen twice as wide and half as tall stays at 1.
      float w = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      float logScale = std::log2(ratio.x) * (1.0f - w) + std::log2(ratio.y) * w;
      return std::exp2(logScale);
    }
  }
}

void CanvasScaler::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("uiScaleMode", uiScaleMode);
  a("referenceResolution", referenceResolution);
  a("screenMatchMode", screenMatchMode);
  a("matchWidthOrHeight", matchWidthOrHeight);
  a("scaleFactor", scaleFactor);
  a("referencePixelsPerUnit", referencePixelsPerUnit);
}

// CanvasGroup.

namespace {
// Visits the object itself and then its ancestors. A group that ignores its parents still counts,
// as do other groups on the same object, because the stop is only tested after all its components.
template <class F>
void ForEachGroup(const Object& o, F&& fn) {
  for (const Object* p = &o; p; p = p->parent()) {
    bool stop = false;
    for (auto& c : p->components())
      if (auto* g = Cast<CanvasGroup>(c.get()); g && g->alive() && g->isActiveAndEnabled()) {
        fn(*g);
        stop = stop || g->ignoreParentGroups;
      }
    if (stop) return;
  }
}
}  // namespace

// Alphas multiply, so 0.5 inside 0.5 gives 0.25; without groups the result is 1.
float CanvasGroup::GroupAlpha(const Object& o) {
  float alpha = 1.0f;
  ForEachGroup(o, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

// One non-interactable group in reach is enough to refuse, and an inner group cannot allow it
// again except by ignoring its parents.
bool CanvasGroup::GroupsAllowInteraction(const Object& o) {
  bool allow = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { allow = allow && g.interactable; });
  return allow;
}

bool CanvasGroup::GroupsBlockRaycasts(const Object& o) {
  bool block = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { block = block && g.blocksRaycasts; });
  return block;
}

void CanvasGroup::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("alpha", alpha);
  a("interactable", interactable);
  a("blocksRaycasts", blocksRaycasts);
  a("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
