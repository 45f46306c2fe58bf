// The SDL device feed, driven by events pushed onto SDL's own queue (no window needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// Feeds made-up SDL events through SdlInput into the shared Input. A test pushes events, calls
// world.Step() to have them taken in, and then asks Input what that frame saw. Input outlives each
// test, so the fixture attaches a new feed in SetUp and detaches it in TearDown.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL's queue is shared by the whole process, so events left there would be counted in this
    // test's first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input = &Input::Get();
    input->SetScreenSize(800, 600);
    world.Step();
    sdl = std::make_unique<SdlInput>(world, *input, nullptr);
    input->SetSource(sdl.get());
  }
  void TearDown() override {
    // Detached before the feed is destroyed, since Input was given a bare pointer to it. SDL's
    // events are shut down last, after the feed is gone.
    input->SetSource(nullptr);
    sdl.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
  }

  World world;
  Input* input = nullptr;
  std::unique_ptr<SdlInput> sdl;
};

TEST_F(SdlInputTest, KeysReachTheModelByName) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_a);
  world.Step();
  EXPECT_TRUE(input->GetKeyDown("space"));
  EXPECT_TRUE(input->GetButtonDown("Jump"));
  // The raw axis jumps to its full value in the frame of the press.
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), -1.0f);
  Key(SDL_KEYDOWN, SDLK_SPACE, true);  // a held key's repeat is no new press
  world.Step();
  // GetKeyDown holds for the frame of the press only, while GetKey stays true until the release.
  EXPECT_FALSE(input->GetKeyDown("space"));
  EXPECT_TRUE(input->GetKey("space"));
  Key(SDL_KEYUP, SDLK_SPACE);
  world.Step();
  EXPECT_TRUE(input->GetKeyUp("space"));
}

TEST_F(SdlInputTest, KeyCodeTable) {
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_ESCAPE, "escape"},
      {SDLK_RETURN, "return"},
      {SDLK_KP_ENTER, "enter"},
      {SDLK_LSHIFT, "left shift"},
      {SDLK_F12, "f12"},
      {SDLK_7, "7"},
      {SDLK_z, "z"},
      {SDLK_KP_5, "[5]"},
      {SDLK_PAGEUP, "page up"},
      {SDLK_BACKQUOTE, "`"},
  };
  for (auto& [code, name] : cases) EXPECT_EQ(Input::KeyName(SdlInput::KeyFromSdl(code)), name) << name;
  // A key without a place in the table gives -1.
  EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_AUDIOPLAY), -1);
}

TEST_F(SdlInputTest, MousePositionsCountUpFromTheBottom) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 50;
  e.motion.xrel = 4;
  e.motion.yrel = 10;  // down the window
  SDL_PushEvent(&e);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 100;
  b.button.y = 50;
  SDL_PushEvent(&b);
  world.Step();
  // SDL counts y down from the top: 600 - 50 = 550, and a move of 10 down becomes -10.
  EXPECT_EQ(input->mousePosition(), glm::vec2(100, 550));
  EXPECT_EQ(input->mouseDelta(), glm::vec2(4, -10));
  // Button 1 is the right one here, whereas SDL numbers it 3.
  EXPECT_TRUE(input->GetMouseButtonDown(1));
  EXPECT_FALSE(input->GetMouseButtonDown(0));
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  // SDL marks the mouse events it makes from touches with this id, and the feed drops them in
  // favour of the finger event.
  b.button.which = SDL_TOUCH_MOUSEID;
  SDL_PushEvent(&b);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654321;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  SDL_PushEvent(&f);
  world.Step();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);  // small ids, lowest free first
  // Finger positions run from 0 to 1 across the window: 0.25 * 800 = 200, and (1 - 0.25) * 600 =
  // 450 from the bottom.
  EXPECT_EQ(input->GetTouch(0).position, glm::vec2(200, 450));
  EXPECT_TRUE(input->GetMouseButtonDown(0));  // once, from the finger
  // The event keeps its fingerId, so it lifts the same finger. The touch can still be read in the
  // frame in which it ends.
  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  world.Step();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input->GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, TextWheelAndQuit) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // One character but three bytes in UTF-8, so text has to pass through whole and not byte by
  // byte.
  std::strcpy(t.text.text, "中");
  SDL_PushEvent(&t);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // Both the precise and the whole-step field are filled in, as SDL does for a real wheel.
  w.wheel.preciseY = 1.0f;
  w.wheel.y = 1;
  SDL_PushEvent(&w);
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  world.Step();
  EXPECT_EQ(input->inputString(), "中");
  EXPECT_EQ(input->mouseScrollDelta(), glm::vec2(0, 1));
  // Quitting arrives as a request on the world, and the step that took it in still delivers the
  // text and the wheel.
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
