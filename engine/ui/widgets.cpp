/*
 * Turns pointer, wheel and typed input into scroll offsets, edited text and stick axes. ScrollRect
 * measures its content in the view's local space, and both dragging and the wheel go through
 * SetContentPosition, which clamps and notifies. The normalized setters take another path through
 * SetNormalized, where neither the clamp nor the axis switches apply. InputField changes its text
 * through SetText while running, so the limit, the label and onValueChanged stay in step; focus
 * brackets an edit and keeps the text Escape returns to. Joystick recomputes its input from the
 * pointer position alone and returns to zero on release or disable.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/utf8.h"
#include "engine/ui/event_system.h"

namespace engine {

// ScrollRect.

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// Takes the smallest upright box around the corners after moving them into the view's space, so a
// rotated or scaled content is measured as it appears there. An empty rectangle means content or
// view is missing; callers test for that first.
UiRect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (!c || !view) return {};
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : c->worldCorners()) {
    glm::vec2 p = view->WorldToLocal(glm::vec2(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::normalizedPosition() const {
  RectTransform* view = viewRect();
  if (!content.get() || !view) return glm::vec2(0.0f);
  UiRect cb = ContentBounds(), vb = view->rect();
  glm::vec2 out(0.0f);
  for (int ax = 0; ax < 2; ++ax) {
    // With a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the result
    // is (0 + 50) / 200 = 0.25. When nothing is hidden the division is avoided and the answer is
    // just 0 or 1.
    float hidden = cb.size()[ax] - vb.size()[ax];
    if (hidden <= 0.001f)
      out[ax] = vb.min()[ax] > cb.min()[ax] + 0.001f ? 1.0f : 0.0f;
    else
      out[ax] = (vb.min()[ax] - cb.min()[ax]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (!c || !view) return;
  UiRect cb = ContentBounds(), vb = view->rect();
  float hidden = cb.size()[axis] - vb.size()[axis];
  // Inverse of normalizedPosition: for a view from 0 to 100 and content 300 long, 0.25 puts the
  // content's low edge at 0 - 0.25 * 200 = -50. The value is not limited to 0..1 here.
  float contentMin = vb.min()[axis] - value * hidden;
  glm::vec2 pos = c->anchoredPosition();
  float next = pos[axis] + contentMin - cb.min()[axis];
  // Moves of 0.01 or less are dropped without an event, so writing back a position just read does
  // not set off another notification.
  if (std::fabs(next - pos[axis]) <= 0.01f) return;
  pos[axis] = next;
  c->SetAnchoredPosition(pos);
  onValueChanged.Invoke(normalizedPosition());
}

// The axes are applied one after the other, so onValueChanged can be raised twice, the first time
// with only x updated.
void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (!c || !view) return;
  glm::vec2 before = c->anchoredPosition();
  if (!horizontal) position.x = before.x;
  if (!vertical) position.y = before.y;
  // The move is made before clamping because ContentBounds reads the content where it now stands;
  // the clamp then adds a correction.
  c->SetAnchoredPosition(position);
  if (movementType == MovementType::Clamped) {
    // Content smaller than the view stays put around its pivot; larger content covers the view.
    UiRect cb = ContentBounds(), vb = view->rect();
    glm::vec2 lo = cb.min(), hi = cb.max();
    glm::vec2 pivot = c->pivot();
    glm::vec2 offset(0.0f);
    for (int ax = 0; ax < 2; ++ax) {
      // Small content is treated as if it filled the view, with the spare room shared out by the
      // pivot. View 0 to 100, content 40 long, pivot 1: the low edge is extended by 60, so content
      // at 50 to 90 counts as -10 to 90 and is pushed up by 10 to rest at 60 to 100.
      float excess = vb.size()[ax] - cb.size()[ax];
      if (excess > 0.0f) {
        lo[ax] -= excess * pivot[ax];
        hi[ax] += excess * (1.0f - pivot[ax]);
      }
      // An axis that may not scroll gets no correction either, so it keeps the position it had.
      if (!(ax == 0 ? horizontal : vertical)) continue;
      float minOffset = vb.min()[ax] - lo[ax];
      float maxOffset = vb.max()[ax] - hi[ax];
      if (minOffset < -0.001f)
        offset[ax] = minOffset;
      else if (maxOffset > 0.001f)
        offset[ax] = maxOffset;
    }
    if (offset != glm::vec2(0.0f)) c->SetAnchoredPosition(c->anchoredPosition() + offset);
  }
  // Compared after clamping, so pushing against an edge that leaves the content where it was
  // raises nothing.
  if (c->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (e.button != PointerEventData::Button::Left || !isActiveAndEnabled() || !content.get() || !view) return;
  pointerStart_ = view->WorldToLocal(e.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (!dragging_ || e.button != PointerEventData::Button::Left || !isActiveAndEnabled() || !view) return;
  // Measured from the start of the drag rather than from the last event, so movement lost to
  // clamping does not add up: the content stays under the point where it was grabbed once the
  // pointer comes back.
  glm::vec2 delta = view->WorldToLocal(e.position) - pointerStart_;
  SetContentPosition(contentStart_ + delta);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerEventData::Button::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content.get()) return;
  glm::vec2 delta = e.scrollDelta;
  // The wheel turned away from the player shows what is above: the content moves down.
  delta.y = -delta.y;
  // With one axis enabled, the stronger wheel direction drives it: a scroll of (3, 1) becomes y =
  // -1 after the flip, and then y = 3 because x is larger.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  SetContentPosition(content->anchoredPosition() + delta * scrollSensitivity);
}

void ScrollRect::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("content", content);
  a("viewport", viewport);
  a("horizontal", horizontal);
  a("vertical", vertical);
  a("movementType", movementType);
  a("scrollSensitivity", scrollSensitivity);
  a("onValueChanged", onValueChanged);
}

// InputField.

std::string InputField::Limited(std::string text) const {
  // Line breaks go first so they do not use up the limit: "a\nbc" with a limit of 2 gives "ab".
  // Removing single bytes is sound in UTF-8, where these values never occur inside a longer
  // sequence.
  if (lineType == LineType::SingleLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  if (characterLimit > 0 && CountCodePoints(text) > size_t(characterLimit)) {
    std::u32string cps = DecodeUtf8(text);
    cps.resize(size_t(characterLimit));
    text = EncodeUtf8(cps);
  }
  return text;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) t->SetText(text_);
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::SetText(std::string text) {
  text = Limited(std::move(text));
  bool changed = text != text_;
  // Text and label are updated before the event, so a handler that reads text() sees the new
  // value.
  text_ = std::move(text);
  UpdateLabel();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  // Returning early while focused matters: a press and a selection can both arrive here, and a
  // second snapshot would replace the text Escape should restore.
  if (focused_ || !IsActive() || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a handler that causes another deactivation does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::ProcessTyping(const std::string& typed, bool escape) {
  if (!focused_) return;
  if (escape) {
    // Restoring comes before ending, so onEndEdit receives the original text. This also works on a
    // read-only field.
    SetText(original_);
    DeactivateInputField();
    return;
  }
  if (typed.empty() || readOnly) return;
  std::u32string cps = DecodeUtf8(text_);
  bool submit = false;
  // Edits are gathered in code points and stored once, giving at most one onValueChanged per call.
  // Typing "\bcd\nx" after "ab" in a single-line field yields "acd"; the Return ends the edit and
  // the x is dropped.
  for (char32_t c : DecodeUtf8(typed)) {
    if (c == U'\b') {
      if (!cps.empty()) cps.pop_back();
    } else if (c == U'\n') {
      if (lineType != LineType::MultiLineNewline) {
        submit = true;
        break;
      }
      // Not checked against the limit here; SetText cuts any excess.
      cps.push_back(c);
    } else if (characterLimit <= 0 || cps.size() < size_t(characterLimit)) {
      cps.push_back(c);
    }
  }
  SetText(EncodeUtf8(cps));
  if (submit) DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerEventData::Button::Left) ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Ends the edit with its event, so listeners are not left waiting on a field that was switched
  // off.
  DeactivateInputField();
}

void InputField::Awake() {
  // Reflect fills text_ directly, so the limit is applied here, without raising onValueChanged.
  text_ = Limited(text_);
  UpdateLabel();
}

void InputField::Reflect(Archive& a) {
  Selectable::Reflect(a);
  a("text", text_);
  a("characterLimit", characterLimit);
  a("textComponent", textComponent);
  a("placeholder", placeholder);
  a("lineType", lineType);
  a("readOnly", readOnly);
  a("onValueChanged", onValueChanged);
  a("onEndEdit", onEndEdit);
}

// Joystick.

void Joystick::Follow(glm::vec2 screen) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  UiRect r = rt->rect();
  glm::vec2 radius = r.size() * 0.5f;
  // A flat rectangle would divide by zero below; the previous input is kept.
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  glm::vec2 v = (rt->WorldToLocal(screen) - r.center()) / radius;
  if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
  // The length is taken after the unused axis is dropped, so sideways drift neither shortens the
  // input nor lifts it out of the dead zone. In a 200 by 100 rectangle, a pointer 50 right of the
  // centre gives x = 0.5, and with handleRange 1 the handle sits 50 units out.
  float len = glm::length(v);
  if (len > 1.0f) v /= len;
  if (len < deadZone) v = glm::vec2(0.0f);
  input_ = v;
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(input_ * radius * handleRange);
}

void Joystick::OnPointerDown(PointerEventData& e) { Follow(e.position); }
// Without this the stick would ignore small movements until they passed the drag threshold.
void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void Joystick::OnDrag(PointerEventData& e) { Follow(e.position); }

void Joystick::OnPointerUp(PointerEventData&) {
  input_ = glm::vec2(0.0f);
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(glm::vec2(0.0f));
}

void Joystick::OnDisable() {
  // A stick disabled while held may get no release, so its input is cleared here too.
  input_ = glm::vec2(0.0f);
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(glm::vec2(0.0f));
}

void Joystick::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("handle", handle);
  a("handleRange", handleRange);
  a("deadZone", deadZone);
  a("axisOptions", axisOptions);
}

}  // namespace engine
