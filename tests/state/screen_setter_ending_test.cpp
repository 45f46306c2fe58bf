// The screen setter frees the cursor at a successful ending, heard through the source the endings name.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/screen/Register.h"
#include "framework/screen/ScreenSetter.h"
#include "state/ending/EndingManager.h"
#include "state/ending/EndingRegister.h"

namespace {

using engine::CursorLockMode;

struct ScreenSetterEndingTest : ::testing::Test {
  engine::World world;
  ScreenSetterEndingTest() {
    RegisterFrameworkTypes();
    RegisterScreenTypes();
    RegisterEndingTypes();
  }
  engine::Input& input() { return engine::Input::Get(); }

  // Fields are set while the object is inactive, so its creation step sees them.
  ScreenSetter* Setter(CursorLockMode lock) {
    engine::Object* o = engine::World::current().CreateObject("ScreenSetter");
    o->SetActive(false);
    auto* s = o->AddComponent<ScreenSetter>();
    s->cursorLockMode = lock;
    o->SetActive(true);
    return s;
  }
};

TEST_F(ScreenSetterEndingTest, ASuccessfulEndingFreesTheCursorUntilTheSetterIsGone) {
  auto& succeed = EndingManager::Instance()->OnGameSucceed;
  const size_t before = succeed.size();
  ScreenSetter* setter = Setter(CursorLockMode::Locked);
  EXPECT_EQ(succeed.size(), before + 1);
  world.Step();
  ASSERT_EQ(input().cursorLockState(), CursorLockMode::Locked);
  Ending ending;
  ending.endingName = "Dawn";
  succeed.Invoke(&ending);
  EXPECT_EQ(setter->cursorLockMode, CursorLockMode::None);
  world.Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::None);
  world.Destroy(&setter->object());
  world.Step();
  EXPECT_EQ(succeed.size(), before);
}

}  // namespace
