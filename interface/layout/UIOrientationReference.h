// Per-orientation layouts of an interface rectangle, and the canvas's reference resolution by screen size.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

// One recorded layout of a rectangle.
struct UISetting {
  glm::vec3 position{0.0f};  // world
  glm::vec3 scale{1.0f};     // local
  glm::vec2 pivot{0.5f};
  glm::vec4 rect{0.0f};  // x, y, width, height; recorded, not applied
  glm::vec2 offsetMax{0.0f};
  glm::vec2 offsetMin{0.0f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchorMin{0.5f};

  glm::vec3& Position() { return position; }
  glm::vec3& Scale() { return scale; }
  glm::vec2& Pivot() { return pivot; }
  glm::vec4& Rect() { return rect; }
  glm::vec2& OffsetMax() { return offsetMax; }
  glm::vec2& OffsetMin() { return offsetMin; }
  glm::vec2& AnchoredPosition() { return anchoredPosition; }
  glm::vec2& AnchorMax() { return anchorMax; }
  glm::vec2& AnchorMin() { return anchorMin; }

  void Reflect(engine::Archive& a);
};

// Applies the layout of the screen's orientation each time it is enabled (once per orientation
// change). On the object of a canvas scaler it also sets the reference resolution and whether the
// scaler follows the width or the height.
class UIOrientationReference : public engine::Behaviour {
  ENGINE_TYPE(UIOrientationReference, engine::Behaviour)
 public:
  UISetting portraitSetting;
  UISetting landscapeSetting;
  engine::UiEvent<> OnPortraitEvent;
  engine::UiEvent<> OnLandscapeEvent;

  // Screens this large (diagonal, inches) or larger follow the height in both orientations.
  static constexpr float kTabletInches = 7.0f;

  static bool IsPortrait();
  // The portrait or landscape layout, by the orientation now.
  void AutoSetUIReference();
  void ToPortrait();
  void ToLandscape();

  glm::vec2 currentResolution() const { return _currentResolution; }

  void OnEnable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::CanvasScaler* Scaler();
  engine::RectTransform* Rect();
  void SetReference(glm::vec2 resolution);
  void Apply(const UISetting& s);

  engine::Ref<engine::CanvasScaler> _canvasScaler;
  engine::Ref<engine::RectTransform> _rectTransform;
  bool _looked = false;
  std::optional<engine::ScreenOrientation> lastScreenOrientation;
  glm::vec2 _currentResolution{0.0f};
};
