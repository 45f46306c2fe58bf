/*
 * Measures interface objects and places the children of rows, columns and grids. LayoutTree drives
 * it in two passes: FitUp runs the size fitters from the leaves up, then ArrangeDown brings each
 * active rectangle in line, fits it again and lets its group place the children before going into
 * them. Measuring goes through PreferredSizeOf, which may ask a group, which may in turn ask it
 * about its children, so nested groups are measured by recursion. Groups store no results: sizes
 * come from the current rectangles and settings.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"

namespace engine {

namespace {

// An inactive child takes no slot, so its neighbours close up. The ignoreLayout flag counts only
// while its LayoutElement is enabled.
bool TakesPart(const RectTransform& rt) {
  if (!rt.object().activeInHierarchy()) return false;
  LayoutElement* le = rt.GetComponent<LayoutElement>();
  return !(le && le->isActiveAndEnabled() && le->ignoreLayout);
}

LayoutGroup* GroupOn(const Object& o) {
  LayoutGroup* g = o.GetComponent<LayoutGroup>();
  return g && g->isActiveAndEnabled() ? g : nullptr;
}

}  // namespace

// The first source that applies wins: an enabled group hides a label on the same object, and a
// label hides an image. The current size is the fallback.
glm::vec2 PreferredSizeOf(RectTransform& rt) {
  glm::vec2 size = rt.size();
  if (LayoutGroup* g = GroupOn(rt.object())) {
    size = g->PreferredSize();
  } else if (Text* t = rt.GetComponent<Text>(); t && t->isActiveAndEnabled()) {
    size = t->PreferredSize();
  } else if (UiImage* im = rt.GetComponent<UiImage>(); im && im->isActiveAndEnabled() && im->sprite.get() &&
                                                       im->imageType == UiImage::ImageType::Simple) {
    Sprite* s = im->sprite.get();
    // At 100 pixels per unit the sprite keeps its size; at 50 it doubles. The lower bound keeps a
    // zero pixelsPerUnit from dividing by zero.
    size = s->size() * (100.0f / std::max(s->pixelsPerUnit, 1e-4f));
  }
  if (LayoutElement* le = rt.GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
    // Each axis is overridden by itself: a width of 120 with a height of -1 replaces the width
    // alone. Zero is a real setting.
    if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
  }
  return size;
}

void LayoutElement::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("ignoreLayout", ignoreLayout);
  a("preferredWidth", preferredWidth);
  a("preferredHeight", preferredHeight);
}

// LayoutGroup.

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& child : object().children())
    if (child->alive())
      if (RectTransform* rt = child->GetComponent<RectTransform>(); rt && TakesPart(*rt)) out.push_back(rt);
  return out;
}

// Both calls rewrite the child's anchors to the parent's left and top edges, so anchors set
// elsewhere do not outlast a pass. Padding must already be part of `topLeft`.
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
  child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, topLeft.x, size.x);
  child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, topLeft.y, size.y);
}

void LayoutGroup::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("padding", padding);
  a("childAlignment", childAlignment);
}

// Rows and columns.

glm::vec2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child) const {
  glm::vec2 current = child.size();
  // The recursive measuring is skipped when neither axis is controlled, as its result would not be
  // used.
  glm::vec2 preferred = (childControlWidth || childControlHeight) ? PreferredSizeOf(child) : current;
  return {childControlWidth ? preferred.x : current.x, childControlHeight ? preferred.y : current.y};
}

// Sizes add up along the main axis, while the largest child decides the cross axis. Three children
// 30 high in a column, with spacing 5 and padding 10 above and below, want 90 + 10 + 20 = 120.
glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  int main = MainAxis(), cross = 1 - main;
  glm::vec2 pad(float(padding.horizontal()), float(padding.vertical()));
  glm::vec2 total(0.0f);
  auto children = LayoutChildren();
  for (RectTransform* c : children) {
    glm::vec2 s = ChildSize(*c);
    total[main] += s[main];
    total[cross] = std::max(total[cross], s[cross]);
  }
  // An empty group has no gaps; the check also keeps the unsigned `size() - 1` from wrapping
  // round.
  if (!children.empty()) total[main] += spacing * float(children.size() - 1);
  return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  int main = MainAxis(), cross = 1 - main;
  auto children = LayoutChildren();
  if (children.empty()) return;
  glm::vec2 inner = self->size() - glm::vec2(float(padding.horizontal()), float(padding.vertical()));
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

  std::vector<glm::vec2> sizes;
  float used = spacing * float(children.size() - 1);
  for (RectTransform* c : children) {
    glm::vec2 s = ChildSize(*c);
    // Filling across the row replaces the measured size even when the child wanted more than the
    // inner room.
    if (control[cross] && expand[cross]) s[cross] = inner[cross];
    sizes.push_back(s);
    used += s[main];
  }
  // Spare room along the row goes to the children in equal parts.
  float spare = inner[main] - used;
  // With 300 inside, children of 100 and 60 and spacing 20, 180 is used and 120 spare, so they
  // become 160 and 120. Children that need more than the room are not shrunk. Setting `used` to
  // the full room leaves the alignment nothing to shift.
  if (control[main] && expand[main] && spare > 0.0f) {
    for (glm::vec2& s : sizes) s[main] += spare / float(sizes.size());
    used = inner[main];
  }

  // Rows and columns are measured from the top-left corner, right and down.
  float align[2] = {AnchorColumn(childAlignment), AnchorRow(childAlignment)};
  float start[2] = {float(padding.left), float(padding.top)};
  // With 300 inside, 180 used and centre alignment, the row starts 60 after the padding. When the
  // children overflow the difference is negative, and a centred row sticks out equally at both
  // ends.
  float pos = start[main] + (inner[main] - used) * align[main];
  for (size_t i = 0; i < children.size(); ++i) {
    glm::vec2 topLeft;
    topLeft[main] = pos;
    topLeft[cross] = start[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
    Place(*children[i], topLeft, sizes[i]);
    pos += sizes[i][main] + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Reflect(Archive& a) {
  LayoutGroup::Reflect(a);
  a("spacing", spacing);
  a("childControlWidth", childControlWidth);
  a("childControlHeight", childControlHeight);
  a("childForceExpandWidth", childForceExpandWidth);
  a("childForceExpandHeight", childForceExpandHeight);
}

// Grid.

glm::ivec2 GridLayoutGroup::CellCounts(int count) const {
  if (count <= 0) return {0, 0};
  // n cells need n * cell + (n - 1) * gap, hence the extra gap added to the room: 320 with cells
  // of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding from losing a cell
  // that fits exactly, and at least one is returned however small the room.
  auto fits = [](float room, float cell, float gap) {
    return std::max(1, int(std::floor((room + gap + 0.001f) / (cell + gap))));
  };
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Rounds up so that a part-filled last row counts: 7 cells in 3 columns take (7 + 2) / 3 = 3
    // rows.
    rows = (count + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (count + rows - 1) / rows;
  } else {
    RectTransform* self = GetComponent<RectTransform>();
    glm::vec2 inner = self ? self->size() - glm::vec2(float(padding.horizontal()), float(padding.vertical()))
                           : glm::vec2(0.0f);
    if (startAxis == Axis::Horizontal) {
      // Capped at the cell count, so two cells in room for five make a block two columns wide, and
      // the alignment moves just those two.
      cols = std::min(count, fits(inner.x, cellSize.x, spacing.x));
      rows = (count + cols - 1) / cols;
    } else {
      rows = std::min(count, fits(inner.y, cellSize.y, spacing.y));
      cols = (count + rows - 1) / rows;
    }
  }
  return {cols, rows};
}

glm::vec2 GridLayoutGroup::PreferredSize() {
  // With a flexible constraint the counts come from the current rectangle, so the wanted size
  // changes with the size the object has now.
  glm::ivec2 n = CellCounts(int(LayoutChildren().size()));
  glm::vec2 size(0.0f);
  for (int ax = 0; ax < 2; ++ax)
    if (n[ax] > 0) size[ax] = float(n[ax]) * cellSize[ax] + float(n[ax] - 1) * spacing[ax];
  return size + glm::vec2(float(padding.horizontal()), float(padding.vertical()));
}

void GridLayoutGroup::Arrange() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  auto children = LayoutChildren();
  int count = int(children.size());
  if (count == 0) return;
  // The count is above zero here, so both counts are at least 1 and the divisions below are sound.
  glm::ivec2 n = CellCounts(count);
  glm::vec2 inner = self->size() - glm::vec2(float(padding.horizontal()), float(padding.vertical()));
  glm::vec2 block = glm::vec2(n) * cellSize + glm::vec2(n - 1) * spacing;
  glm::vec2 start(float(padding.left) + (inner.x - block.x) * AnchorColumn(childAlignment),
                  float(padding.top) + (inner.y - block.y) * AnchorRow(childAlignment));
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < count; ++i) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = i % n.x;
      row = i / n.x;
    } else {
      row = i % n.y;
      col = i / n.y;
    }
    // Mirroring works on the whole block: with 3 columns and a right-hand corner, cell 0 goes to
    // column 2 and a part-filled last row stays against the right side.
    if (right) col = n.x - 1 - col;
    if (lower) row = n.y - 1 - row;
    glm::vec2 topLeft = start + glm::vec2(float(col), float(row)) * (cellSize + spacing);
    Place(*children[size_t(i)], topLeft, cellSize);
  }
}

void GridLayoutGroup::Reflect(Archive& a) {
  LayoutGroup::Reflect(a);
  a("cellSize", cellSize);
  a("spacing", spacing);
  a("startCorner", startCorner);
  a("startAxis", startAxis);
  a("constraint", constraint);
  a("constraintCount", constraintCount);
}

// Fitter.

void ContentSizeFitter::Fit() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || (horizontalFit != FitMode::PreferredSize && verticalFit != FitMode::PreferredSize)) return;
  // Width first: a label's wrapped height depends on it.
  if (horizontalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredSizeOf(*rt).x);
  // Measured again instead of reusing the first result, which was taken before the width changed.
  if (verticalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredSizeOf(*rt).y);
}

void ContentSizeFitter::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("horizontalFit", horizontalFit);
  a("verticalFit", verticalFit);
}

// The pass.

namespace {

void Fit(Object& o) {
  if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->Fit();
}

// Children fit their content before their parents measure them.
void FitUp(RectTransform& rt) {
  Object& o = rt.object();
  // An inactive object ends the walk, so nothing below it is fitted.
  if (!o.activeInHierarchy()) return;
  for (auto& child : o.children())
    if (child->alive())
      if (RectTransform* c = child->GetComponent<RectTransform>()) FitUp(*c);
  Fit(o);
}

void ArrangeDown(RectTransform& rt) {
  Object& o = rt.object();
  if (!o.activeInHierarchy()) return;
  // The order matters: the group reads this rectangle's size, so it must be in line and fitted
  // before Arrange, and the children need the sizes Arrange gives them before they lay out their
  // own. Children the group ignores are still visited, as their own content may need layout.
  rt.Sync();
  Fit(o);
  if (LayoutGroup* g = GroupOn(o)) g->Arrange();
  for (auto& child : o.children())
    if (child->alive())
      if (RectTransform* c = child->GetComponent<RectTransform>()) ArrangeDown(*c);
}

}  // namespace

// The upward pass gives parents fitted children to measure; the downward pass fits again because a
// parent may have changed a width that a label wraps to.
void LayoutTree(RectTransform& root) {
  FitUp(root);
  ArrangeDown(root);
}

}  // namespace engine
