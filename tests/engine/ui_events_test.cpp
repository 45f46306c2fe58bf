// Pointer routing: the topmost target, canvas groups, click against drag, hover, taps and touches.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "ui_test_util.h"

using namespace engine;
using namespace uitest;

namespace {

class RoutingTest : public UiTest {
 protected:
  PointerProbe* Probe(Component* c) {
    auto* p = c->object().AddComponent<PointerProbe>();
    p->log = &log;
    return p;
  }
  std::string Hit(glm::vec2 at) {
    Graphic* g = EventSystem::Get().RaycastTop(at);
    return g ? g->object().name : "nothing";
  }
  std::vector<std::string> log;
};

TEST_F(RoutingTest, TopmostTargetBySortOrderThenHierarchy) {
  Canvas* high = MakeCanvas("High", 5);
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* later = MakeCanvas("Later", 0);
  MakeImage("HighImage", &high->object(), {100, 100}, {0, 0});
  UiImage* back = MakeImage("Back", &low->object(), {400, 400}, {0, 0});
  MakeImage("Front", &low->object(), {100, 100}, {150, 0});
  MakeImage("Child", &back->object(), {50, 50}, {-150, 0});
  MakeImage("LaterImage", &later->object(), {100, 100}, {0, 150});
  UiImage* quiet = MakeImage("Quiet", &later->object(), {100, 100}, {-150, 0});
  quiet->raycastTarget = false;

  EXPECT_EQ(Hit({960, 540}), "HighImage");   // the higher sort order wins over the later canvas
  EXPECT_EQ(Hit({1110, 540}), "Front");      // a later sibling lies over an earlier one
  EXPECT_EQ(Hit({810, 540}), "Child");       // children lie over their parent; "Quiet" takes no pointers
  EXPECT_EQ(Hit({960, 690}), "LaterImage");  // same sort order: the canvas made later is on top
  EXPECT_EQ(Hit({1300, 540}), "nothing");
  high->sortingOrder = -1;
  EXPECT_EQ(Hit({960, 540}), "Back");
  // A nested canvas that sorts by itself lifts its tree above the others.
  RectTransform* nested = MakeBox("Nested", &back->object(), {60, 60}, {150, 0});
  auto* nc = nested->object().AddComponent<Canvas>();
  nc->overrideSorting = true;
  nc->sortingOrder = 10;
  MakeImage("InNested", &nested->object(), {60, 60});
  EXPECT_EQ(Hit({1110, 540}), "InNested");
  nc->overrideSorting = false;
  EXPECT_EQ(Hit({1110, 540}), "Front");
}

TEST_F(RoutingTest, CanvasGroupsBlockAndDisable) {
  Object* root = &MakeCanvas("Canvas")->object();
  int backClicks = 0, frontClicks = 0;
  MakeButton("BackButton", root, {200, 200}, {0, 0}, &backClicks);
  RectTransform* panel = MakeBox("Panel", root, {400, 400});
  auto* group = panel->object().AddComponent<CanvasGroup>();
  Button* front = MakeButton("FrontButton", &panel->object(), {100, 100}, {0, 0}, &frontClicks);
  EventSystem& es = EventSystem::Get();
  auto tap = [&] {
    es.PointerDown(7, {960, 540});
    es.PointerUp(7, {960, 540});
  };
  tap();
  EXPECT_EQ(frontClicks, 1);
  // Not interactable: the front still takes the pointer, and nothing clicks.
  group->interactable = false;
  EXPECT_FALSE(front->IsInteractable());
  tap();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  front->Press();
  EXPECT_EQ(frontClicks, 1);
  // Not blocking: pointers pass through the whole group to what is below.
  group->interactable = true;
  group->blocksRaycasts = false;
  tap();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);
  // Invisible but blocking still takes the pointer.
  group->blocksRaycasts = true;
  group->alpha = 0.0f;
  tap();
  EXPECT_EQ(frontClicks, 2);
  // A group below that ignores its parents is not held back by them.
  group->interactable = false;
  auto* own = front->object().AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_TRUE(front->IsInteractable());
}

TEST_F(RoutingTest, ClickAgainstDragInsideAScrollView) {
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* view = MakeBox("View", root, {400, 400});
  view->object().AddComponent<UiImage>();
  auto* scroll = view->object().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  RectTransform* content = MakeRect("Content", &view->object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000});
  scroll->content = content;
  int clicks = 0;
  // The content's middle is 300 below the view's.
  Button* item = MakeButton("Item", &content->object(), {300, 100}, {0, 300}, &clicks);
  EventSystem& es = EventSystem::Get();
  glm::vec2 at = Centre(item);
  ASSERT_EQ(Hit(at), "Item");

  // Below the threshold (10 pixels) it stays a click and the content does not move.
  es.PointerDown(1, at);
  es.PointerMove(1, at + glm::vec2(0, 6));
  es.PointerUp(1, at + glm::vec2(0, 6));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 0));

  // Past it the scroll view takes the drag and the press ends without a click. The content
  // follows the pointer from where the drag began.
  es.PointerDown(1, at);
  es.PointerMove(1, at + glm::vec2(0, 8));
  EXPECT_TRUE(item->isPointerDown());
  es.PointerMove(1, at + glm::vec2(0, 30));
  EXPECT_FALSE(item->isPointerDown());
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 0));
  es.PointerMove(1, at + glm::vec2(0, 50));
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 20));
  es.PointerUp(1, at + glm::vec2(0, 50));
  EXPECT_EQ(clicks, 1);

  // A button without a drag handler above it clicks even after a long move, if released over it.
  Object* root2 = &MakeCanvas("Other", 1)->object();
  int other = 0;
  Button* lone = MakeButton("Lone", root2, {200, 200}, {600, 0}, &other);
  glm::vec2 p = Centre(lone);
  es.PointerDown(2, p);
  es.PointerMove(2, p + glm::vec2(60, 0));
  es.PointerUp(2, p + glm::vec2(60, 0));
  EXPECT_EQ(other, 1);
  es.PointerDown(2, p);
  es.PointerUp(2, p + glm::vec2(500, 0));  // released elsewhere
  EXPECT_EQ(other, 1);
}

TEST_F(RoutingTest, EventOrderOfAPressDragAndRelease) {
  Object* root = &MakeCanvas("Canvas")->object();
  UiImage* outer = MakeImage("Outer", root, {400, 400});
  UiImage* inner = MakeImage("Inner", &outer->object(), {100, 100});
  Probe(outer);
  Probe(inner);
  EventSystem& es = EventSystem::Get();
  es.PointerDown(3, {960, 540});
  es.PointerMove(3, {975, 540});
  es.PointerMove(3, {1100, 540});  // out of the inner box, still in the outer
  es.PointerUp(3, {1100, 540});
  // Pointer events go to the innermost object that handles them; enter and exit to each object.
  const std::vector<std::string> expected = {
      "Inner:enter", "Outer:enter", "Inner:down", "Inner:begindrag", "Inner:drag",
      "Inner:exit",  "Inner:drag",  "Inner:up",   "Inner:enddrag",   "Outer:exit",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(RoutingTest, TheMouseThroughTheFrameHoversAndClicks) {
  Object* root = &MakeCanvas("Canvas")->object();
  int clicks = 0;
  Button* b = MakeButton("B", root, {200, 100}, {0, 0}, &clicks);
  Probe(b);
  Input& in = Input::Get();
  in.MoveMouse({960, 540});
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"B:enter"});
  EXPECT_TRUE(b->isPointerInside());
  in.PressMouse(0);
  world.Step();
  EXPECT_TRUE(b->isPointerDown());
  EXPECT_EQ(b->targetGraphic.get(), nullptr);
  EXPECT_EQ(b->GetComponent<Graphic>()->tint, b->pressedColor);
  in.ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(clicks, 1);
  in.MoveMouse({100, 100});
  world.Step();
  EXPECT_EQ(log.back(), "B:exit");
  // A press and release inside one frame is one click.
  in.MoveMouse({960, 540});
  in.PressMouse(0);
  in.ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(clicks, 2);
  // A locked cursor points at no interface.
  in.SetCursorLockState(CursorLockMode::Locked);
  in.PressMouse(0);
  in.ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(EventSystem::Get().IsPointerOverUi());
}

TEST_F(RoutingTest, TouchesRouteAndACancelledTouchClicksNothing) {
  Object* root = &MakeCanvas("Canvas")->object();
  int left = 0, right = 0;
  MakeButton("Left", root, {200, 200}, {-400, 0}, &left);
  MakeButton("Right", root, {200, 200}, {400, 0}, &right);
  Input& in = Input::Get();
  in.TouchDown(0, {560, 540});
  in.TouchDown(1, {1360, 540});
  world.Step();
  in.TouchUp(0);
  in.TouchCancel(1);
  world.Step();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
}

TEST_F(RoutingTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Object* root = &MakeCanvas("Canvas")->object();
  int clicks = 0;
  Button* b = MakeButton("B", root, {200, 200}, {0, 0}, nullptr);
  b->onClick.Add(+[] { throw std::runtime_error("boom"); });
  auto* probe = Probe(b);
  (void)probe;
  Button* other = MakeButton("C", root, {100, 100}, {500, 0}, &clicks);
  LogCapture capture;
  std::string why;
  EXPECT_TRUE(TapObject(world, "B", &why)) << why;
  EXPECT_TRUE(capture.Contains("boom"));
  // The other handler on the object still had its call.
  EXPECT_NE(std::find(log.begin(), log.end(), "B:click"), log.end());
  EXPECT_TRUE(TapObject(world, "C", &why)) << why;
  EXPECT_EQ(clicks, 1);
  (void)other;
}

TEST_F(RoutingTest, HandlersMayDestroyWhatTheyAreCalledFor) {
  Object* root = &MakeCanvas("Canvas")->object();
  Button* b = MakeButton("B", root, {200, 200}, {0, 0}, nullptr);
  World* w = &world;
  Object* self = &b->object();
  b->onClick.Add([w, self] { w->Destroy(self); });
  EXPECT_TRUE(TapObject(world, "B"));
  world.Step();
  EXPECT_EQ(world.FindObject("B"), nullptr);
  EXPECT_EQ(EventSystem::Get().RaycastTop({960, 540}), nullptr);
}

TEST_F(RoutingTest, TapExplainsWhyItCannotTap) {
  Object* root = &MakeCanvas("Canvas")->object();
  int clicks = 0;
  Button* b = MakeButton("OK", root, {200, 100}, {0, 0}, &clicks);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* reason;  // empty: the tap lands
  };
  UiImage* cover = nullptr;
  const std::vector<Case> cases = {
      {"OK", [] {}, ""},
      {"Missing", [] {}, "no active object named 'Missing'"},
      {"OK", [&] { b->interactable = false; }, "'OK' is not interactable"},
      {"OK",
       [&] {
         b->interactable = true;
         cover = MakeImage("Cover", root, {500, 500});
       },
       "'OK' is covered by 'Cover'"},
      {"OK",
       [&] {
         cover->raycastTarget = false;
         b->GetComponent<Graphic>()->raycastTarget = false;
       },
       "'OK' has no raycast target"},
      {"OK", [&] { b->object().SetActive(false); }, "no active object named 'OK'"},
  };
  int expectedClicks = 0;
  for (const Case& c : cases) {
    c.arrange();
    std::string why;
    bool ok = TapObject(world, c.name, &why);
    EXPECT_EQ(ok, std::string(c.reason).empty()) << c.reason;
    EXPECT_EQ(why, c.reason);
    if (ok) ++expectedClicks;
    EXPECT_EQ(clicks, expectedClicks) << c.reason;
  }
}

}  // namespace
