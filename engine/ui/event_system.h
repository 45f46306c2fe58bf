// The pointer router of a world: finds the topmost raycast target and delivers pointer events.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace engine {

// A graphic as its canvas draws it: the opacity and raycast blocking its groups give it, and the
// screen rectangle its masks clip it to.
struct UiItem {
  Graphic* graphic = nullptr;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<UiRect> clip;
};

// One canvas's graphics back to front, with the order it draws in.
struct UiCanvasItems {
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  std::vector<UiItem> items;
};

// Made for each world on first use (canvases ask for it when enabled). Every frame, after the input
// poll, it lays out the canvases and routes the mouse (or the touches, while there are any); it
// lays out again before drawing. Handler calls are guarded: what they throw is logged.
class EventSystem {
 public:
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem& Get();  // the current world's
  static EventSystem& For(World& world);

  // How far (pixels) a press moves before it becomes a drag.
  int pixelDragThreshold = 10;

  // Every active canvas's graphics, back to front (canvases by sorting order, then creation).
  std::vector<UiCanvasItems> CollectCanvases();
  // The raycast targets under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen);
  Graphic* RaycastTop(glm::vec2 screen);
  // Whether the pointer (-1 the mouse, else a finger id) is over a raycast target now.
  bool IsPointerOverUi(int pointerId = -1) const;

  Object* currentSelected() const { return selected_.get(); }
  // Deselects the old control and selects the new (either may be nothing).
  void SetSelected(Object* object);

  // Lays out every active root canvas whose tree, marked fields, screen size or scale changed since its
  // last layout (or every one, forced). A pass that moves anything is followed by another, so a
  // layout that settles over passes settles as it did when every frame laid out.
  void UpdateLayout(bool force = false);
  // One frame of routing: the frame step calls it after the input poll.
  void Process();

  // A press and release at the middle of the object's raycast target, delivered now through the
  // router. Refused (false, with the reason) when the object is inactive, has no raycast target,
  // is covered by another target there, or its control is not interactable.
  bool Tap(Object& object, std::string* why = nullptr);

  // Pointer events by hand, for tests and tools: press, move, release of a pointer at a point.
  void PointerDown(int pointerId, glm::vec2 screen);
  void PointerMove(int pointerId, glm::vec2 screen);
  void PointerUp(int pointerId, glm::vec2 screen);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  uint64_t NextCanvasSequence() { return ++canvasSequence_; }

 private:
  class FrameStep;
  PointerEventData& Pointer(int id);
  void Raycast(PointerEventData& data);
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, Object* newEnter);
  void ProcessMouse();
  void ProcessTouches();
  void ProcessTyping();

  World& world_;
  std::unique_ptr<FrameStep> step_;
  std::vector<Ref<Canvas>> canvases_;
  uint64_t canvasSequence_ = 0;
  uint64_t laidOutHierarchy_ = ~uint64_t(0);
  std::map<int, PointerEventData> pointers_;
  std::map<int, std::vector<Ref<Object>>> hoveredByPointer_;  // what each pointer is over, innermost first
  Ref<Object> selected_;
  int processedFrame_ = -1;
};

// The headless runner's "tap NAME": taps the active object of that name (or path).
bool TapObject(World& world, std::string_view name, std::string* why = nullptr);

}  // namespace engine
