// Canvases (screen overlays with a sort order), the reference-resolution scaler, group opacity and clipping.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class CanvasScaler;

// The root of an interface tree drawn over the screen. A root canvas covers the screen: its
// rectangle is the screen size divided by the scale factor, so children lay out in reference pixels.
// A canvas below another one with `overrideSorting` draws (and takes pointers) by its own order.
class Canvas final : public Behaviour {
  ENGINE_TYPE(Canvas, Behaviour)
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws on top
  bool overrideSorting = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit (from the scaler; 1 without one).
  float scaleFactor() const;
  // The order this canvas draws in: its own when it is a root or overrides sorting, else its root's.
  int EffectiveSortingOrder();
  // Lays out every active canvas of the world now (layout groups and size fitters), changed or not.
  static void ForceUpdateCanvases();
  // Has the canvases over `object` laid out again at the next layout pass. The interface's setters call
  // it; code that writes a field layout reads (a layout group's or fitter's settings) calls it after.
  static void MarkLayoutDirty(const Object& object);
  // How many times this canvas's tree has been laid out.
  uint64_t layoutPasses() const { return layoutPasses_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

  // Creation order of the canvas among the world's canvases; breaks ties of sorting order.
  uint64_t sequence() const { return sequence_; }

 private:
  friend class RectTransform;
  friend class EventSystem;
  // Sets the root canvas's transform and rectangle from the screen.
  void DriveRoot(RectTransform& rt) const;
  uint64_t sequence_ = 0;
  // Layout is kept while nothing it reads has changed: the tree, the fields marked, the screen and scale.
  bool layoutDirty_ = true;
  glm::vec2 laidOutScreen_{-1.0f};
  float laidOutScale_ = 0.0f;
  uint64_t layoutPasses_ = 0;
};
ENGINE_ENUM_VALUES(Canvas::RenderMode, ScreenSpaceOverlay)

// Scales a root canvas so a layout made for `referenceResolution` fits the screen.
class CanvasScaler final : public Behaviour {
  ENGINE_TYPE(CanvasScaler, Behaviour)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, between them geometrically
  float scaleFactor = 1.0f;         // ConstantPixelSize
  float referencePixelsPerUnit = 100.0f;

  // The scale for a screen of this size.
  float ScaleFor(glm::vec2 screen) const;

  void Reflect(Archive& a) override;
};
ENGINE_ENUM_VALUES(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
ENGINE_ENUM_VALUES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

// Opacity, interactivity and pointer blocking for an object and everything under it.
class CanvasGroup final : public Behaviour {
  ENGINE_TYPE(CanvasGroup, Behaviour)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // For designer-bound calls.
  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool v) { interactable = v; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

  // What the groups on `o` and above it give (groups of inactive or disabled components count not).
  static float GroupAlpha(const Object& o);
  static bool GroupsAllowInteraction(const Object& o);
  static bool GroupsBlockRaycasts(const Object& o);

  void Reflect(Archive& a) override;
};

// Clips what is drawn below it to its rectangle, and takes pointers only inside it.
class RectMask2D final : public Behaviour {
  ENGINE_TYPE(RectMask2D, Behaviour)
 public:
  void Reflect(Archive& a) override { Behaviour::Reflect(a); }
};

}  // namespace engine
