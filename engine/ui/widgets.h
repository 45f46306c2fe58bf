// Larger controls: scroll views, text input and the on-screen joystick.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/enum_values.h"
#include "engine/ui/events.h"
#include "engine/ui/selectable.h"

namespace engine {

// Moves a content rectangle inside a viewport by dragging and by the wheel.
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_TYPE(ScrollRect, Behaviour)
 public:
  enum class MovementType { Unrestricted = 0, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float scrollSensitivity = 1.0f;
  UiEvent<glm::vec2> onValueChanged;

  // 0 at the left (bottom) end, 1 at the right (top) end of the content.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  RectTransform* viewRect() const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void Reflect(Archive& a) override;

 private:
  // Content bounds in the viewport's plane.
  UiRect ContentBounds() const;
  void SetNormalized(float value, int axis);
  // Moves the content to `position`, kept inside the viewport when clamped; raises onValueChanged.
  void SetContentPosition(glm::vec2 position);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
};
ENGINE_ENUM_VALUES(ScrollRect::MovementType, Unrestricted, Clamped)

// Text the player types: focused by a press, typed into from the frame's text, ended by Return,
// Escape (which restores the text it had) or a press elsewhere.
class InputField : public Selectable {
  ENGINE_TYPE(InputField, Selectable)
 public:
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // code points; 0 is no limit
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; raises onValueChanged only when the text changes.
  void SetText(std::string text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing (raising onEndEdit) when it was being edited.
  void DeactivateInputField();
  // This frame's typed text ("\b" backspace, "\n" Return), and whether Escape went down.
  void ProcessTyping(const std::string& typed, bool escape);

  void OnPointerDown(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
  void Awake() override;
  void Reflect(Archive& a) override;

 private:
  std::string Limited(std::string text) const;
  void UpdateLabel();

  std::string text_;
  std::string original_;
  bool focused_ = false;
};
ENGINE_ENUM_VALUES(InputField::LineType, SingleLine, MultiLineSubmit, MultiLineNewline)

// An on-screen stick: two axes in [-1, 1] from where the finger is in the rectangle.
class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
  ENGINE_TYPE(Joystick, Behaviour)
 public:
  enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

  Ref<RectTransform> handle;
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  glm::vec2 Direction() const { return input_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  void Follow(glm::vec2 screen);
  glm::vec2 input_{0.0f};
};
ENGINE_ENUM_VALUES(Joystick::AxisOptions, Both, Horizontal, Vertical)

}  // namespace engine
