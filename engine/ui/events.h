// Pointer events of the interface and the small interfaces components implement to receive them.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/object.h"

namespace engine {

// One pointer (the mouse, a finger) as the router sees it.
struct PointerEventData {
  enum class Button { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;  // -1 the mouse's primary button; finger ids for touches
  Button button = Button::Left;
  glm::vec2 position{0.0f};       // screen pixels from the bottom-left
  glm::vec2 delta{0.0f};          // since the last frame
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 scrollDelta{0.0f};

  Ref<Object> pointerEnter;     // what the pointer is over (the hit object)
  Ref<Object> pointerPress;     // the object that took the press
  Ref<Object> rawPointerPress;  // the object hit at the press
  Ref<Object> pointerDrag;      // the object that takes drags of this press
  Ref<Object> hit;              // what the latest raycast hit

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool used = false;
  float clickTime = 0.0f;  // unscaled seconds of the last click
  int clickCount = 0;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Called when a press lands on a drag handler, before any drag; may turn the drag threshold off.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
