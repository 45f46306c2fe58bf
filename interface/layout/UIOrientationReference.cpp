/*
 * Puts a rectangle into the layout stored for the screen's orientation and, where a canvas scaler
 * sits on the same object, adjusts that too. OnEnable drives it: when the orientation differs from
 * the last one handled, it picks ToPortrait or ToLandscape, which pass a resolution to
 * SetReference, apply the layout and then raise their event. Calling those methods directly leaves
 * the remembered orientation and the scaler's width or height match as they were.
 */
#include "interface/layout/UIOrientationReference.h"

#include <algorithm>
#include <cmath>

void UISetting::Reflect(engine::Archive& a) {
  a("position", position);
  a("scale", scale);
  a("pivot", pivot);
  a("rect", rect);
  a("offsetMax", offsetMax);
  a("offsetMin", offsetMin);
  a("anchoredPosition", anchoredPosition);
  a("anchorMax", anchorMax);
  a("anchorMin", anchorMin);
}

bool UIOrientationReference::IsPortrait() {
  const engine::ScreenOrientation o = engine::Screen::Get().orientation();
  return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
}

engine::CanvasScaler* UIOrientationReference::Scaler() {
  // A flag rather than a null test, because an object without a scaler is a normal case and would
  // otherwise be searched on every call. Components added after the first lookup are not picked
  // up.
  if (!_looked) {
    _looked = true;
    _canvasScaler = GetComponent<engine::CanvasScaler>();
    _rectTransform = GetComponent<engine::RectTransform>();
  }
  return _canvasScaler.get();
}

engine::RectTransform* UIOrientationReference::Rect() {
  // Called for its lookup, which fills both references.
  Scaler();
  return _rectTransform.get();
}

void UIOrientationReference::OnEnable() {
  const engine::ScreenOrientation now = engine::Screen::Get().orientation();
  // Empty before the first enable, so that one goes through. The exact value is compared: turning
  // from Portrait to PortraitUpsideDown applies the portrait layout again.
  if (lastScreenOrientation && *lastScreenOrientation == now) return;
  AutoSetUIReference();
  lastScreenOrientation = now;
  if (engine::CanvasScaler* scaler = Scaler()) {
    const engine::Screen& screen = engine::Screen::Get();
    const float w = float(screen.width()), h = float(screen.height());
    // A display that does not tell its dots per inch (0) counts as a large one.
    const float inches = screen.dpi() > 0.0f ? std::sqrt(w * w + h * h) / screen.dpi() : INFINITY;
    // 0 follows the width, 1 the height. A 1080x1920 screen at 320 dpi measures about 6.9 inches
    // and gets 0 in portrait; at 240 dpi it is about 9.2 inches and gets 1.
    scaler->matchWidthOrHeight = inches >= kTabletInches ? 1.0f : (IsPortrait() ? 0.0f : 1.0f);
  }
}

void UIOrientationReference::AutoSetUIReference() {
  if (IsPortrait())
    ToPortrait();
  else
    ToLandscape();
}

void UIOrientationReference::SetReference(glm::vec2 resolution) {
  engine::CanvasScaler* scaler = Scaler();
  if (!scaler) return;
  const glm::vec2 d = scaler->referenceResolution - _currentResolution;
  // Once the scaler holds the resolution set here, it keeps it.
  if (glm::dot(d, d) < 1e-10f) return;
  _currentResolution = resolution;
  scaler->referenceResolution = resolution;
}

void UIOrientationReference::ToPortrait() {
  const engine::Screen& screen = engine::Screen::Get();
  // Each side is raised on its own: 1080x1920 gives 1440x2960, and 1600x2560 gives 1600x2960.
  SetReference({std::max(1440.0f, float(screen.width())), std::max(2960.0f, float(screen.height()))});
  Apply(portraitSetting);
  OnPortraitEvent.Invoke();
}

void UIOrientationReference::ToLandscape() {
  const engine::Screen& screen = engine::Screen::Get();
  // The portrait reference turned on its side: the long side across.
  SetReference({std::max(2960.0f, float(screen.width())), std::max(1440.0f, float(screen.height()))});
  Apply(landscapeSetting);
  OnLandscapeEvent.Invoke();
}

void UIOrientationReference::Apply(const UISetting& s) {
  engine::RectTransform* rt = Rect();
  // Without a rectangle no layout is applied, yet the caller still raises its event.
  if (!rt) return;
  // The order matters: each setter keeps what the ones before it set where it can.
  rt->transform().SetPosition(s.position);
  rt->transform().localScale = s.scale;
  rt->SetPivot(s.pivot);
  rt->SetOffsetMax(s.offsetMax);
  rt->SetOffsetMin(s.offsetMin);
  rt->SetAnchoredPosition(s.anchoredPosition);
  rt->SetAnchorMax(s.anchorMax);
  rt->SetAnchorMin(s.anchorMin);
}

void UIOrientationReference::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("portraitSetting", portraitSetting);
  a("landscapeSetting", landscapeSetting);
  a("OnPortraitEvent", OnPortraitEvent);
  a("OnLandscapeEvent", OnLandscapeEvent);
}
