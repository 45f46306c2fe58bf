// The input model: edges for one frame, axes from keys, mouse, touches, screen and cursor.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/mouse.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// Records what game code would see in Update, frame by frame.
class KeyProbe : public Behaviour {
  ENGINE_TYPE(KeyProbe, Behaviour)
 public:
  // One entry for each Update, an empty string when nothing was read, so the index is the frame
  // number and the size counts the frames.
  std::vector<std::string> seen;
  void Update() override {
    Input& in = Input::Get();
    std::string s;
    if (in.GetKeyDown("space")) s += "down ";
    if (in.GetKey("space")) s += "held ";
    if (in.GetKeyUp("space")) s += "up ";
    if (in.GetButtonDown("Jump")) s += "jumpdown ";
    seen.push_back(s);
  }
};

TEST(Input, EdgesLastExactlyOneFrameAndUpdateSeesThem) {
  World w;
  Input& in = Input::Get();
  auto* probe = w.CreateObject("probe")->AddComponent<KeyProbe>();
  // Queued only; the poll inside the next Step turns it into state, and it does so before Update,
  // or the probe would see it a frame late.
  in.PressKey("space");
  w.Step();  // pressed
  w.Step();  // held
  in.ReleaseKey("space");
  w.Step();  // released
  w.Step();  // nothing
  ASSERT_EQ(probe->seen.size(), 4u);
  // The words come in the order of the ifs in Update, each with its trailing space. "jumpdown"
  // shows that the space key also drives the "Jump" button.
  EXPECT_EQ(probe->seen[0], "down held jumpdown ");
  EXPECT_EQ(probe->seen[1], "held ");
  EXPECT_EQ(probe->seen[2], "up ");
  EXPECT_EQ(probe->seen[3], "");
}

TEST(Input, PressAndReleaseInOneFrameGiveBothEdgesButNoHold) {
  World w;
  Input& in = Input::Get();
  // Both events wait for the same poll. The hold shows the state after the last event, so a quick
  // click is seen through its edges and not through GetMouseButton.
  in.PressMouse(0);
  in.ReleaseMouse(0);
  w.Step();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_TRUE(in.GetButtonDown("Fire1"));  // the primary button is bound to "Fire1"
  w.Step();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_FALSE(in.GetMouseButtonUp(0));
}

TEST(Input, EventsQueuedDuringAFrameCountFromTheNext) {
  World w;
  Input& in = Input::Get();
  // Gets one poll out of the way, so the press below falls between two frames.
  w.Step();
  in.PressKey("a");
  EXPECT_FALSE(in.GetKey("a"));  // not before the next poll
  w.Step();
  EXPECT_TRUE(in.GetKeyDown("a"));
}

TEST(Input, KeyAxesSmoothTowardTheirTargetAndRawJumps) {
  World w;  // 1/60 s frames; sensitivity and gravity 3 per second
  Input& in = Input::Get();
  in.PressKey("d");
  w.Step();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
  // One frame moves the value by 3 x 1/60 = 0.05, while the raw axis is already at 1.
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.05f, 1e-6);
  // 20 frames with the first one: 20 x 0.05 = 1, just reaching the target.
  w.StepFrames(19);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 1.0f, 1e-5);
  w.StepFrames(5);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);  // clamped at the target
  // Snap: the opposite key starts from 0 rather than sliding through it.
  in.ReleaseKey("d");
  // Release and press reach the same poll, so no frame passes with neither key held. Without the
  // snap the value would slide from 1 to 0.95; with it, it restarts at 0 and reads -0.05.
  in.PressKey("left");
  w.Step();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.05f, 1e-6);
  // Released: gravity brings it back to 0.
  in.ReleaseKey("left");
  // From -0.05 one frame of gravity, 3 x 1/60 = 0.05, lands on 0 without passing it.
  w.Step();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-6);
}

TEST(Input, AxisTable) {
  struct Case {
    std::vector<std::string> keys;
    const char* axis;
    float raw;
  };
  const std::vector<Case> cases = {
      {{"w"}, "Vertical", 1.0f},       {{"s"}, "Vertical", -1.0f},
      {{"up"}, "Vertical", 1.0f},      {{"a", "d"}, "Horizontal", 0.0f},  // both directions cancel
      {{"right"}, "Horizontal", 1.0f}, {{"w"}, "Horizontal", 0.0f},
  };
  for (const Case& c : cases) {
    // A new World for each case drops the keys held by the last one; a "w" still down would cancel
    // the "s" of the second case.
    World w;
    Input& in = Input::Get();
    for (auto& k : c.keys) in.PressKey(k);
    w.Step();
    EXPECT_FLOAT_EQ(in.GetAxisRaw(c.axis), c.raw)
        << c.axis << " with " << c.keys.size() << " keys, first " << c.keys[0];
  }
}

TEST(Input, MouseAxesAndWheelFollowThisFramesMotion) {
  World w;
  Input& in = Input::Get();
  // Sets a known starting point, so the next frame's motion is exactly (130 - 100, 80 - 100) =
  // (30, -20).
  in.MoveMouse({100, 100});
  w.Step();
  in.MoveMouse({130, 80});
  in.Scroll({0, 2});
  w.Step();
  EXPECT_EQ(in.mousePosition(), glm::vec2(130, 80));
  EXPECT_NEAR(in.GetAxis("Mouse X"), 3.0f, 1e-6);  // 30 pixels x 0.1
  // -20 pixels x 0.1; the sign of y passes through unchanged.
  EXPECT_NEAR(in.GetAxis("Mouse Y"), -2.0f, 1e-6);
  EXPECT_NEAR(in.GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6);
  w.Step();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(Input, UnknownNamesLogOnceAndReadNothing) {
  World w;
  LogCapture log;
  Input& in = Input::Get();
  // Each unknown name is used twice, through different calls, yet the counts below expect a single
  // message for each. The capture has to exist before the first use.
  EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
  EXPECT_FALSE(in.GetButton("Nope"));
  EXPECT_FALSE(in.GetKey("hyperspace"));
  in.PressKey("hyperspace");
  EXPECT_EQ(log.Count("no axis or button named 'Nope'"), 1);
  EXPECT_EQ(log.Count("unknown key name 'hyperspace'"), 1);
}

TEST(Input, TouchPhasesMoveThroughTheFrames) {
  World w;
  Input& in = Input::Get();
  // Keeps the finger from acting as the mouse. The next test leaves this setting alone, and there
  // the first finger presses button 0.
  in.touchesAsMouse = false;
  in.TouchDown(7, {10, 20});
  w.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  w.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.TouchMove(7, {15, 20});
  in.TouchMove(7, {18, 24});
  w.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // From (10, 20) to (18, 24): the steps (5, 0) and (3, 4) add up, where the last move alone would
  // give (3, 4).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(8, 4));  // both moves of the frame
  in.TouchUp(7);
  w.Step();
  ASSERT_EQ(in.touchCount(), 1);  // listed for the frame it ended in
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  w.Step();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.GetMouseButtonDown(0));
}

TEST(Input, TheFirstFingerDrivesThePrimaryButton) {
  World w;
  Input& in = Input::Get();
  // Both fingers land in one frame, so the order of the calls makes 3 the first; the mouse
  // position follows it and not finger 4.
  in.TouchDown(3, {40, 50});
  in.TouchDown(4, {400, 50});
  w.Step();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(40, 50));
  in.TouchUp(4);  // the second finger does not release the button
  w.Step();
  EXPECT_TRUE(in.GetMouseButton(0));
  in.TouchUp(3);
  w.Step();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST(Input, TheMouseCanStandInForAFinger) {
  World w;
  Input& in = Input::Get();
  in.mouseAsTouch = true;
  in.MoveMouse({700, 300});
  in.PressMouse(0);
  w.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(700, 300));
  // The button is still down, so this motion belongs to the touch: 720 - 700 = 20 along x.
  in.MoveMouse({720, 300});
  w.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(20, 0));
  in.ReleaseMouse(0);
  w.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));  // the mouse itself still reads as a mouse
}

TEST(Input, TypedTextKeepsBackspaceAndReturnAsControlCharacters) {
  World w;
  Input& in = Input::Get();
  in.TypeText("你好\x01");
  in.PressKey("backspace");
  in.ReleaseKey("backspace");
  in.PressKey("return");
  w.Step();
  // The \x01 in the typed text is dropped, while the two key presses add \b and \n after it in the
  // order they came. Releasing backspace adds nothing.
  EXPECT_EQ(in.inputString(), "你好\b\n");
  w.Step();
  EXPECT_EQ(in.inputString(), "");
}

TEST(Input, ScreenOrientationFollowsTheShapeUnlessAsked) {
  World w;
  Screen& s = Screen::Get();
  EXPECT_EQ(s.orientation(), ScreenOrientation::LandscapeLeft);  // 1920 x 1080
  Input::Get().SetScreenSize(1080, 2340);
  w.Step();
  EXPECT_EQ(s.width(), 1080);
  EXPECT_EQ(s.orientation(), ScreenOrientation::Portrait);
  // Asking for auto rotation hands the choice back to the shape; the getter answers with the
  // resolved orientation, not with AutoRotation itself.
  s.SetOrientation(ScreenOrientation::AutoRotation);
  EXPECT_EQ(s.orientation(), ScreenOrientation::Portrait);
  s.SetOrientation(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(s.orientation(), ScreenOrientation::LandscapeRight);
}

TEST(Input, ALockedCursorReadsTheScreenCentreAndReachesTheSource) {
  struct Recorder : InputSource {
    std::vector<int> locks;
    void Pump(Input&) override {}
    void ApplyCursor(CursorLockMode lock, bool) override { locks.push_back(int(lock)); }
  };
  World w;
  Input& in = Input::Get();
  Recorder rec;
  in.SetSource(&rec);
  in.MoveMouse({5, 6});
  w.Step();
  in.SetCursorLockState(CursorLockMode::Locked);
  // Half of 1920 x 1080, read without a Step in between: the lock acts at once. The position from
  // MoveMouse is kept underneath and shows again below.
  EXPECT_EQ(in.mousePosition(), glm::vec2(960, 540));
  in.SetCursorLockState(CursorLockMode::Confined);
  EXPECT_EQ(in.mousePosition(), glm::vec2(5, 6));
  // The mode in force before the Locked call was passed on too, then one entry for each change; a
  // repeated call would show up as an extra entry.
  EXPECT_EQ(rec.locks, (std::vector<int>{0, 1, 2}));
  // Input still points at rec, which goes away at the end of this test, so it is detached first.
  in.SetSource(nullptr);
}

// The primary-button view sees what the input poll made of the frame, in the same frame.
TEST(Input, ThePrimaryButtonViewAgrees) {
  World w;
  Input& in = Input::Get();
  Mouse& mouse = Mouse::Get();
  in.MoveMouse({30, 40});
  in.PressMouse(0);
  w.Step();
  EXPECT_TRUE(mouse.primaryPressed());
  EXPECT_TRUE(mouse.primaryHeld());
  EXPECT_EQ(mouse.position(), glm::vec2(30, 40));
  // The button is held from the frame before. Up, down and up again within one poll gives both
  // edges, and the last event leaves it not held.
  in.ReleaseMouse(0);
  in.PressMouse(0);
  in.ReleaseMouse(0);
  w.Step();
  EXPECT_TRUE(mouse.primaryReleased());
  EXPECT_TRUE(mouse.primaryPressed());
  EXPECT_FALSE(mouse.primaryHeld());
  w.Step();
  EXPECT_FALSE(mouse.primaryReleased());
}

TEST(Input, EachWorldStartsClean) {
  {
    // Space is still down when this World ends, so the check after the block fails if held keys
    // carry over to the next World.
    World w;
    Input::Get().PressKey("space");
    w.Step();
    EXPECT_TRUE(Input::Get().GetKey("space"));
  }
  World w2;
  w2.Step();
  EXPECT_FALSE(Input::Get().GetKey("space"));
}

}  // namespace
