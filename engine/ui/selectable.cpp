/*
 * Turns pointer events into control state, colours and value changes. The shared base keeps two
 * flags, pointer down and pointer inside, and UpdateTint picks a colour from them whenever it is
 * called. Buttons and toggles act on a left click, while a slider turns the pointer's position
 * into a fraction of its range. Toggle and slider setters store the value and bring the visuals in
 * line before they raise onValueChanged, so listeners see the finished state.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

// Selectable.

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::GroupsAllowInteraction(object());
}

void Selectable::Select() {
  if (IsActive()) EventSystem::Get().SetSelected(&object());
}

// Disabled wins over everything, and pressed needs both flags: sliding off a held control shows
// normalColor, and sliding back shows pressedColor again.
void Selectable::UpdateTint() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) g = GetComponent<Graphic>();
  if (!g) return;
  if (!IsInteractable())
    g->tint = disabledColor;
  else if (pointerDown_ && pointerInside_)
    g->tint = pressedColor;
  else if (pointerInside_)
    g->tint = highlightedColor;
  else
    g->tint = normalColor;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  if (IsInteractable()) Select();
  // Set even when the control is not interactable, so the flag follows the button itself and
  // UpdateTint decides what it means.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  // Cleared before tinting, so the colour falls back to normal or disabled and a control enabled
  // again does not start out pressed.
  pointerDown_ = pointerInside_ = false;
  UpdateTint();
}

void Selectable::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("interactable", interactable);
  a("targetGraphic", targetGraphic);
  a("transition", transition);
  a("normalColor", normalColor);
  a("highlightedColor", highlightedColor);
  a("pressedColor", pressedColor);
  a("disabledColor", disabledColor);
}

// Button.

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  Press();
}

void Button::Reflect(Archive& a) {
  Selectable::Reflect(a);
  a("onClick", onClick);
}

// Toggle.

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  // Stored before the event, so a listener that sets the same value again returns at the check
  // above instead of recursing.
  isOn_ = on;
  UpdateGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left || !IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// Reflect writes isOn_ directly, past the setters, so the graphic is matched to it here.
void Toggle::Awake() { UpdateGraphic(); }

void Toggle::Reflect(Archive& a) {
  Selectable::Reflect(a);
  a("isOn", isOn_);
  a("graphic", graphic);
  a("onValueChanged", onValueChanged);
}

// Slider.

float Slider::Clamped(float v) const {
  // The ends may be given in reverse, and std::clamp needs them ordered: min 10 and max 0 give lo
  // 0 and hi 10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  // Compared after clamping: 12 sent to a 0..10 slider already at 10 is no change and raises
  // nothing.
  bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, since a new range moves the handle: 5 sits at 0.5 in
  // 0..10 but at 0.25 in 0..20.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  min_ = v;
  // Pushes the old value through the new range, which can raise the event: raising min to 5 turns
  // a value of 2 into 5.
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0.
  if (std::fabs(max_ - min_) < 1e-6f) return 0.0f;
  // Reversed ends work too, as both differences change sign: min 10, max 0 and value 8 give -2 /
  // -10 = 0.2.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int ax = axis();
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    UiImage* image = fill->GetComponent<UiImage>();
    if (image && image->imageType == UiImage::ImageType::Filled) {
      // A filled image shows the amount itself, so its anchors stay at the full 0..1.
      image->fillAmount = n;
    } else if (reversed()) {
      // Anchors are fractions of the parent: at n = 0.25 a reversed fill spans 0.75 to 1, a
      // forward one 0 to 0.25.
      lo[ax] = 1.0f - n;
    } else {
      hi[ax] = n;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    // Both anchors meet at one point along the axis, while the other axis keeps its full span.
    lo[ax] = hi[ax] = reversed() ? 1.0f - n : n;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

// Measures against the parent of the handle, or else of the fill, because UpdateVisuals places
// both by fractions of their parents. In an area 200 wide, a pointer 50 from the left gives n =
// 0.25, or 0.75 when the direction is right to left.
void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) return;
  UiRect r = area->rect();
  int ax = axis();
  if (r.size()[ax] <= 0.0f) return;
  glm::vec2 local = area->WorldToLocal(e.position);
  float n = std::clamp((local[ax] - r.min()[ax]) / r.size()[ax], 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::Button::Left || !IsActive() || !IsInteractable()) return;
  // The value jumps to the pressed place at once, before any drag.
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left || !IsActive() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnEnable() {
  // Loaded fields bypass Set, so the value is brought into range here, without raising the event.
  value_ = Clamped(value_);
  UpdateVisuals();
}

void Slider::Reflect(Archive& a) {
  Selectable::Reflect(a);
  a("minValue", min_);
  a("maxValue", max_);
  a("wholeNumbers", whole_);
  a("value", value_);
  a("direction", direction);
  a("fillRect", fillRect);
  a("handleRect", handleRect);
  a("onValueChanged", onValueChanged);
}

}  // namespace engine
