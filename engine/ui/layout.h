// Automatic layout: rows, columns and grids of children, sizes that follow content, per-child settings.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/data/archive.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct Padding {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Reflect(Archive& a) {
    a("left", left);
    a("right", right);
    a("top", top);
    a("bottom", bottom);
  }
};

// The settings below are read at every layout pass; one changed at run time is followed by
// Canvas::MarkLayoutDirty on its object, as a canvas is laid out again only when something changed.

// Settings of one child of a layout group. Negative preferred sizes are unset.
class LayoutElement final : public Behaviour {
  ENGINE_TYPE(LayoutElement, Behaviour)
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  void Reflect(Archive& a) override;
};

// Places the active children of its object; they are laid out before pointers are routed and before
// drawing whenever something layout reads changed (or at once by Canvas::ForceUpdateCanvases).
class LayoutGroup : public Behaviour {
  ENGINE_TYPE(LayoutGroup, Behaviour)
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size this group wants for its children.
  virtual glm::vec2 PreferredSize() = 0;
  // Sizes and places the children inside the object's rectangle.
  virtual void Arrange() = 0;

  void Reflect(Archive& a) override;

 protected:
  // The children that take part, in order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Puts a child's rectangle `size` big at `topLeft`, measured right and down from the parent's top-left
  // corner.
  static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0.0f;
  // When set, children get their preferred size on that axis; without it they keep their own.
  bool childControlWidth = false;
  bool childControlHeight = false;
  // With the size controlled: children share spare room along the row, and fill across it.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  glm::vec2 PreferredSize() override;
  void Arrange() override;
  void Reflect(Archive& a) override;

 protected:
  virtual int MainAxis() const = 0;  // 0 a row, 1 a column

 private:
  glm::vec2 ChildSize(RectTransform& child) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  int MainAxis() const override { return 1; }
};

// Cells of one size in rows (or columns), from a chosen corner.
class GridLayoutGroup final : public LayoutGroup {
  ENGINE_TYPE(GridLayoutGroup, LayoutGroup)
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  glm::vec2 PreferredSize() override;
  void Arrange() override;
  void Reflect(Archive& a) override;

 private:
  // Columns and rows for `count` cells in the current rectangle.
  glm::ivec2 CellCounts(int count) const;
};
ENGINE_ENUM_VALUES(GridLayoutGroup::Axis, Horizontal, Vertical)
ENGINE_ENUM_VALUES(GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount)
ENGINE_ENUM_VALUES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)

// Sets its rectangle's size to the preferred size of its content (a layout group or a label).
class ContentSizeFitter final : public Behaviour {
  ENGINE_TYPE(ContentSizeFitter, Behaviour)
 public:
  enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
  void Reflect(Archive& a) override;
};
ENGINE_ENUM_VALUES(ContentSizeFitter::FitMode, Unconstrained, PreferredSize)

// What an object would like to measure: a layout element's setting, its layout group's size, a
// label's text, a simple image's sprite, else its current size.
glm::vec2 PreferredSizeOf(RectTransform& rt);

// Lays out the tree under `root`: size fitters from the leaves up, then fitters and groups from the
// root down (a group places children at the sizes they fitted to).
void LayoutTree(RectTransform& root);

}  // namespace engine
