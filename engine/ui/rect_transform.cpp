/*
 * Turns anchors, pivot, size and anchored position into a local position on the object's
 * transform, and reads direct moves of that transform back into the anchored position. Reads of
 * the rectangle go through SyncAndParent, which asks the parent for its rectangle first, so the
 * chain of parent rectangles is brought in line from the top. Setters sync before changing a
 * field, so that a pending move is measured against the old values, and again afterwards to push
 * the new place.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/archive.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  Object* p = object().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

// The pivot picks the point between the anchors: with anchors 0 and 1 and pivot 0.25, a parent
// running from -200 to 200 gives -200 + 400 * 0.25 = -100.
glm::vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.min() + parent.size() * a;
}

UiRect RectTransform::SyncAndParent() const {
  RectTransform* p = parentRect();
  // A root canvas sets its own rectangle from the screen.
  if (!p) {
    if (Canvas* c = object().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
      // The empty rectangle returned here has no size, so rect() takes a root canvas's size from
      // sizeDelta_ alone.
      c->DriveRoot(const_cast<RectTransform&>(*this));
      return {};
    }
  }
  UiRect parent = p ? p->rect() : UiRect{};
  SyncWith(parent);
  return parent;
}

void RectTransform::Sync() const { SyncAndParent(); }

void RectTransform::SyncWith(const UiRect& parent) const {
  // Exact comparison works because Push stores in written_ the same floats it gives the transform.
  // Until the first push there is nothing to compare with, so the fields win over the transform.
  glm::vec3& local = transform().localPosition;
  // The transform was moved directly since we last placed it: keep where it went.
  if (pushed_ && (local.x != written_.x || local.y != written_.y)) {
    glm::vec2 taken = glm::vec2(local.x, local.y) - AnchorReference(parent);
    if (taken != anchoredPosition_) {
      anchoredPosition_ = taken;
      Changed();
    }
  }
  Push(parent);
}

void RectTransform::Changed() const {
  if (attached()) Canvas::MarkLayoutDirty(object());
}

RectTransform::Fields RectTransform::fields() const {
  return {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_};
}

void RectTransform::ChangedSince(const Fields& before) const {
  if (!(fields() == before)) Changed();
}

void RectTransform::Push(const UiRect& parent) const {
  glm::vec2 p = AnchorReference(parent) + anchoredPosition_;
  glm::vec3& local = transform().localPosition;
  local.x = p.x;
  local.y = p.y;
  written_ = p;
  pushed_ = true;
}

UiRect RectTransform::rect() const {
  glm::vec2 parentSize = SyncAndParent().size();
  glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  // The pivot is the origin of the local plane: a width of 100 with pivot 0.5 runs from -50 to 50.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::anchorMin() const { return anchorMin_; }
glm::vec2 RectTransform::anchorMax() const { return anchorMax_; }
glm::vec2 RectTransform::pivot() const { return pivot_; }
glm::vec2 RectTransform::sizeDelta() const { return sizeDelta_; }
glm::vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::Set(glm::vec2& field, glm::vec2 v) {
  // Must come before the comparison: syncing may change anchoredPosition_, which `field` can refer
  // to.
  Sync();
  if (field == v) return;
  field = v;
  Sync();
  Changed();
}

void RectTransform::SetAnchorMin(glm::vec2 v) { Set(anchorMin_, v); }
void RectTransform::SetAnchorMax(glm::vec2 v) { Set(anchorMax_, v); }
void RectTransform::SetPivot(glm::vec2 v) { Set(pivot_, v); }
void RectTransform::SetSizeDelta(glm::vec2 v) { Set(sizeDelta_, v); }
void RectTransform::SetAnchoredPosition(glm::vec2 v) { Set(anchoredPosition_, v); }

glm::vec2 RectTransform::offsetMin() const {
  Sync();
  return anchoredPosition_ - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
  Sync();
  return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  // Calling offsetMin() also syncs, so `before` already holds any direct move. With pivot 0.5,
  // size 100 and position 0, moving the minimum from -50 to -30 gives size 80 and position 10; the
  // maximum stays at 10 + 40 = 50.
  glm::vec2 offset = v - offsetMin();
  Fields before = fields();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
  Sync();
  ChangedSince(before);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 offset = v - offsetMax();
  Fields before = fields();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Sync();
  ChangedSince(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = int(axis);
  glm::vec2 parentSize = SyncAndParent().size();
  Fields before = fields();
  // Takes off what the anchors already stretch: 300 wide in a parent of 400 with anchors 0 and 1
  // stores -100.
  sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  Sync();
  ChangedSince(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  Fields before = fields();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Positions grow right and up, so an inset from the top or right edge is negative. A top inset
  // of 10 with size 40 and pivot 0.5 gives -30, which puts the top edge at -30 + 20 = -10.
  anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  Sync();
  // Placing a child where it already was changes no field, so a repeated layout does not mark the
  // canvas again from here.
  ChangedSince(before);
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  UiRect r = rect();
  const glm::mat4 m = transform().localToWorld();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

UiRect RectTransform::worldRect() const {
  auto c = worldCorners();
  // Starting from the opposite extremes lets the first corner set both bounds; a rotated rectangle
  // gives a box larger than itself.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (auto& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 world) const {
  Sync();
  // The rectangle lies in the object's z = 0 plane; a flat interface keeps z out of the way.
  const glm::mat4 m = transform().localToWorld();
  // Keeps only the x and y of the two axes and the translation, a flat 2D transform whose inverse
  // takes the point back to local coordinates.
  glm::mat3 plane{glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                  glm::vec3(m[3].x, m[3].y, 1.0f)};
  glm::vec3 p = glm::inverse(plane) * glm::vec3(world, 1.0f);
  return {p.x, p.y};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
  UiRect r = rect();
  // Contains counts the edges as inside, so an empty rectangle would otherwise still catch a point
  // lying on it.
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  return r.Contains(WorldToLocal(world));
}

bool RectTransform::ScreenPointToWorldPointInRectangle(glm::vec2 screen, glm::vec3& world) const {
  Sync();
  glm::vec3 normal = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  if (std::fabs(normal.z) < 1e-6f) return false;
  glm::vec3 origin(screen, 0.0f);
  // Solves for the depth at which a line along z through the screen point meets the plane; an
  // unrotated rectangle at z = 5 gives t = 5. The check above keeps normal.z away from zero.
  float t = glm::dot(normal, transform().position() - origin) / normal.z;
  world = origin + glm::vec3(0.0f, 0.0f, t);
  return true;
}

void RectTransform::Reflect(Archive& a) {
  // Takes a direct move of the transform into the anchored position before it is written out.
  if (!a.reading() && pushed_) Sync();
  Component::Reflect(a);
  a("anchorMin", anchorMin_);
  a("anchorMax", anchorMax_);
  a("pivot", pivot_);
  a("sizeDelta", sizeDelta_);
  a("anchoredPosition", anchoredPosition_);
  // Makes the next sync push the loaded values; otherwise a differing transform position would be
  // taken for a direct move and overwrite the anchored position just read.
  if (a.reading()) pushed_ = false;
}

}  // namespace engine
