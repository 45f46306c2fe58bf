// Layout rectangles of interface objects: anchors in the parent's rectangle, pivot, size and anchored
// position.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/scene/object.h"

namespace engine {

class Canvas;

// Where something sits in a rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
ENGINE_ENUM_VALUES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                   LowerLeft, LowerCenter, LowerRight)
// 0, 0.5 or 1 from the left, and from the top.
inline float AnchorColumn(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorRow(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

// A rectangle in some plane: its bottom-left corner and its size.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The object's transform follows the rectangle: its local x and y are the anchor point in the
// parent's rectangle plus the anchored position. It is brought in line at every read or change of
// the rectangle and by the layout pass after anything layout reads has changed (a new screen size
// shows from the next pass on). A change of the rectangle marks its canvas for that pass.
// Moving the transform directly (a world position, a new parent) is taken back into the anchored
// position the next time the rectangle is read. Under an overlay canvas, world units are screen
// pixels from the bottom-left.
class RectTransform final : public Component {
  ENGINE_TYPE(RectTransform, Component)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  // Setters keep the other values: new anchors keep the anchored position and the size delta.
  glm::vec2 anchorMin() const;
  void SetAnchorMin(glm::vec2 v);
  glm::vec2 anchorMax() const;
  void SetAnchorMax(glm::vec2 v);
  glm::vec2 pivot() const;
  void SetPivot(glm::vec2 v);
  glm::vec2 sizeDelta() const;
  void SetSizeDelta(glm::vec2 v);
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);
  // Corners relative to the anchors: setting one keeps the other corner where it is.
  glm::vec2 offsetMin() const;
  void SetOffsetMin(glm::vec2 v);
  glm::vec2 offsetMax() const;
  void SetOffsetMax(glm::vec2 v);

  // In the object's own plane, relative to the pivot.
  UiRect rect() const;
  glm::vec2 size() const { return rect().size(); }
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors on one parent edge, `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Bottom-left, top-left, top-right, bottom-right, in world units.
  std::array<glm::vec3, 4> worldCorners() const;
  // The axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
  UiRect worldRect() const;
  // A world point (a screen point under an overlay canvas) in the rectangle's own plane.
  glm::vec2 WorldToLocal(glm::vec2 world) const;
  bool ContainsWorldPoint(glm::vec2 world) const;
  // Where a screen point meets the rectangle's plane, looking into the screen (overlay canvases);
  // false when the plane is seen edge-on.
  bool ScreenPointToWorldPointInRectangle(glm::vec2 screen, glm::vec3& world) const;

  RectTransform* parentRect() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;

  // Brings the transform in line with the rectangle (the parent's first). Every read does this.
  void Sync() const;

  void Reflect(Archive& a) override;

 private:
  friend class Canvas;

  // Where something sits in a rectangle: rows upper, middle, lower; columns left, centre, right.
  enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };
  // 0, 0.5 or 1 from the left, and from the top.
  inline float AnchorColumn(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
  inline float AnchorRow(TextAnchor a) { return float(int(a) / 3) * 0.5f; }
  // Syncs and gives the parent's local rectangle (an empty one at the origin without a parent).
  UiRect SyncAndParent() const;
  glm::vec2 AnchorReference(const UiRect& parent) const;
  void SyncWith(const UiRect& parent) const;
  void Push(const UiRect& parent) const;
  // What layout reads of the rectangle, to tell whether a change changed anything.
  struct Fields {
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    friend bool operator==(const Fields&, const Fields&) = default;
  };
  Fields fields() const;
  void Set(glm::vec2& field, glm::vec2 v);
  // Marks the canvas for layout (when something changed since `before`).
  void Changed() const;
  void ChangedSince(const Fields& before) const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  mutable glm::vec2 written_{0.0f};  // the local x, y last given to the transform
  mutable bool pushed_ = false;
};

}  // namespace engine
