// Small builders for interface tests: a world with a screen, canvases and rectangles made from code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register.h"
#include "engine/ui/selectable.h"

namespace uitest {

using namespace engine;

// Each side gets its own non-fatal check, so one bad layout reports all its wrong values at once.
// The tolerance is an absolute 0.001, which absorbs float rounding but not a shift of a hundredth.
inline void ExpectRect(const UiRect& r, float x, float y, float w, float h, const std::string& what = "") {
  EXPECT_NEAR(r.x, x, 1e-3) << what;
  EXPECT_NEAR(r.y, y, 1e-3) << what;
  EXPECT_NEAR(r.width, w, 1e-3) << what;
  EXPECT_NEAR(r.height, h, 1e-3) << what;
}

class UiTest : public ::testing::Test {
 protected:
  // Runs before each test, so both registration calls are repeated within one process. The screen
  // is a shared object, and setting its size here undoes a resize left by an earlier test.
  void SetUp() override {
    RegisterEngineTypes();
    RegisterUiTypes();
    Screen::Get().SetSize(1920, 1080);
  }

  // A root canvas scaled for 1920 x 1080 (matching the width unless told otherwise).
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f) {
    Object* o = world.CreateObject(name);
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    auto* s = o->AddComponent<CanvasScaler>();
    // The same size as the screen in SetUp, so both ratios are 1 and `match` makes no difference
    // until a test resizes the screen.
    s->referenceResolution = {1920, 1080};
    s->matchWidthOrHeight = match;
    return c;
  }

  // With equal anchors, sizeDelta is the whole size of the rectangle, which is what MakeBox relies
  // on. The object is made in `world`, and the caller gets a plain pointer to its transform.
  RectTransform* MakeRect(const std::string& name, Object* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 pos = glm::vec2(0.0f)) {
    Object* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  // A centred rectangle of the given size at `pos` (pixels from the parent's middle).
  RectTransform* MakeBox(const std::string& name, Object* parent, glm::vec2 size,
                         glm::vec2 pos = glm::vec2(0.0f)) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
  }

  UiImage* MakeImage(const std::string& name, Object* parent, glm::vec2 size,
                     glm::vec2 pos = glm::vec2(0.0f)) {
    return MakeBox(name, parent, size, pos)->object().AddComponent<UiImage>();
  }

  // `clicks` may be null for a button nobody counts. Otherwise the listener keeps the pointer
  // itself, so the counter must outlive the last click.
  Button* MakeButton(const std::string& name, Object* parent, glm::vec2 size, glm::vec2 pos, int* clicks) {
    UiImage* image = MakeImage(name, parent, size, pos);
    auto* b = image->object().AddComponent<Button>();
    if (clicks) b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }

  // The middle of an object's rectangle on the screen.
  static glm::vec2 Centre(Component* c) {
    // The component's object must have a RectTransform, since the lookup result is used unchecked.
    return c->object().GetComponent<RectTransform>()->worldRect().center();
  }

  // gtest builds a new fixture for each test, so objects made in one test never show up in
  // another.
  World world;
};

// Writes every pointer event it receives as "object:event".
class PointerProbe : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  ENGINE_TYPE(PointerProbe, Behaviour)
 public:
  // Not owned. Several probes may share one vector, which then holds their events in the order
  // they arrived. Null means the probe records nothing.
  std::vector<std::string>* log = nullptr;
  // A probe on an object named "a" adds "a:enter" when the pointer enters it.
  void Note(const char* what) {
    if (log) log->push_back(object().name + ":" + what);
  }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
};

}  // namespace uitest
