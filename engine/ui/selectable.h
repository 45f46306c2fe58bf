// Controls the player presses: the shared base, buttons, toggles and sliders, with their events.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/enum_values.h"
#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace engine {

// A control's event: the calls the designer bound in content run first, then the listeners code added.
template <class... A>
class UiEvent : public Multicast<A...> {
 public:
  BoundEvent calls;
  void Invoke(A... args) const {
    calls.Invoke();
    Multicast<A...>::Invoke(args...);
  }
  void operator()(A... args) const { Invoke(args...); }
  // Code-added listeners and designer calls together.
  size_t listenerCount() const { return calls.calls.size() + Multicast<A...>::size(); }
};

// The base of controls: interactable flag, a target graphic tinted by state, selection.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  ENGINE_TYPE(Selectable, Behaviour)
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void SetInteractable(bool v) { interactable = v; }
  // Interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  // Makes this the selected control of the router.
  void Select();
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  // Applies the state colour to the target graphic (the router's frame step calls it).
  void UpdateTint();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnDisable() override;

  void Reflect(Archive& a) override;

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};
ENGINE_ENUM_VALUES(Selectable::Transition, None, ColorTint)

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Button, Selectable)
 public:
  UiEvent<> onClick;

  // Clicks the button the way a tap does: nothing while it is inactive or not interactable.
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void Reflect(Archive& a) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Toggle, Selectable)
 public:
  Ref<Graphic> graphic;  // shown while on
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void Reflect(Archive& a) override;

 private:
  void UpdateGraphic();
  bool isOn_ = true;
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  ENGINE_TYPE(Slider, Selectable)
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); raises onValueChanged only on a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  // Moves the fill and the handle to the value.
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Reflect(Archive& a) override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& e);
  int axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
};
ENGINE_ENUM_VALUES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// Reads and writes UI events as the designer's list of calls.
template <class... A>
struct Codec<UiEvent<A...>> {
  static void Read(Archive& a, const Json& j, UiEvent<A...>& v, std::string_view f) {
    Codec<BoundEvent>::Read(a, j, v.calls, f);
  }
  static Json Write(Archive& a, const UiEvent<A...>& v) { return Codec<BoundEvent>::Write(a, v.calls); }
};

}  // namespace engine
