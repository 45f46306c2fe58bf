// The hover tip on screen and the phone controls: labels follow the tips channel, and the touch
// controls raise the input operations only on a phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/selectable.h"
#include "world/hud/InteractiveTipsUI.h"
#include "world/hud/MobileInputUIForm.h"
#include "world/hud/Register.h"
#include "world/input/InputManager.h"
#include "world/input/MobilePressButton.h"
#include "world/input/Register.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"
#include "world/interactive/Register.h"

namespace {

using engine::Object;

class WorldHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    RegisterInputTypes();
    RegisterInteractiveTypes();
    RegisterWorldHudTypes();
    // The platform id is shared by the whole process and the tests overwrite it, so it is kept
    // here and put back in TearDown. Without that, a test that picked a phone would leave it set
    // for whatever runs next.
    savedPlatform = engine::Platform::Get().id;
  }
  void TearDown() override { engine::Platform::Get().id = savedPlatform; }

  // The hub is fetched before the look ray is added, which keeps the two in the order the input
  // needs. Tests that care about the platform set its id before they call this.
  void MakeEye() {
    hub = InputManager::Instance();
    Object* eye = world.CreateObject("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<InteractiveMouseRay>();
    eyeObject = eye;
  }
  // Gives the object its rect at once, so that callers can go on to add a canvas, text or button.
  // A null parent makes it a root object.
  Object* Widget(const std::string& name, Object* parent) {
    Object* o = world.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o;
  }

  engine::World world;
  InputManager* hub = nullptr;
  Object* eyeObject = nullptr;
  int savedPlatform = 0;
};

// The label is taken down in two ways here: by blank text sent straight to the manager, and by the
// ray losing the drawer.
TEST_F(WorldHudTest, TheTipLabelShowsTextAndGoesWhenTheRayLeaves) {
  MakeEye();
  Object* canvas = Widget("Canvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  Object* label = Widget("Tip", canvas);
  auto* text = label->AddComponent<engine::Text>();
  auto* tips = canvas->AddComponent<InteractiveTipsUI>();
  tips->tipsText = engine::Ref<engine::Text>(text);

  Object* drawer = world.CreateObject("Drawer");
  // The eye stands at the origin looking along +z, so the drawer is in view without a LookAt, and
  // 3 units away lies inside the reach of 5 set below.
  drawer->transform().SetPosition({0, 0, 3});
  drawer->AddComponent<engine::BoxCollider>();
  auto* usable = drawer->AddComponent<InteractiveObject>();
  usable->generalConfig.interactiveDistance = 5;
  usable->generalConfig.HighlightConfig().activeTips = InteractiveTips("打开抽屉");
  world.StepFrames(2);
  EXPECT_TRUE(text->enabled());
  EXPECT_EQ(text->text(), "打开抽屉");

  // No frame is stepped before the check, so the label has to react inside this call. Three spaces
  // are not an empty string: the test is for blank, not for length zero.
  InteractiveManager::Instance()->SetInteractiveTips("   ");
  EXPECT_FALSE(text->enabled()) << "blank text hides the label";

  // The ray still rests on the drawer in this frame, so the hover sends its tip again. The hiding
  // checked below then comes from looking away, not from the blank text.
  world.Step();
  eyeObject->transform().LookAt({0, 0, -10});  // at nothing at all
  world.Step();
  EXPECT_FALSE(text->enabled()) << "cleared in the same frame's late phase";
  EXPECT_EQ(text->text(), "");
}

// Plain pointers into objects that the world owns, good only as long as that world lives.
struct PhoneRig {
  Object* root = nullptr;
  MobileInputUIForm* form = nullptr;
  engine::Button* interact = nullptr;
  engine::Button* jump = nullptr;
  MobilePressButton* watch = nullptr;
  engine::CanvasGroup* group = nullptr;
};

class PhoneControlsTest : public WorldHudTest {
 protected:
  // Builds the buttons before the form that refers to them. The opacity group sits on the root,
  // one level above the form.
  PhoneRig Rig() {
    PhoneRig r;
    r.root = Widget("MobileInput", nullptr);
    r.root->AddComponent<engine::Canvas>();
    r.group = r.root->AddComponent<engine::CanvasGroup>();
    r.interact = Widget("Interact", r.root)->AddComponent<engine::Button>();
    r.jump = Widget("Jump", r.root)->AddComponent<engine::Button>();
    r.watch = Widget("Watch", r.root)->AddComponent<MobilePressButton>();
    // Fields are set before the form wakes, as a scene file sets them.
    Object* formObject = world.CreateObject("Form", r.root);
    // Switched off first, so that adding the form does not wake it while its three button
    // references are still empty.
    formObject->SetActive(false);
    r.form = formObject->AddComponent<MobileInputUIForm>();
    r.form->interactiveButton = engine::Ref<engine::Button>(r.interact);
    r.form->jumpButton = engine::Ref<engine::Button>(r.jump);
    r.form->watchButton = engine::Ref<MobilePressButton>(r.watch);
    formObject->SetActive(true);
    return r;
  }
};

// The jump is counted at the input operation, behind the button, so the test sees whether the two
// are joined at all.
TEST_F(PhoneControlsTest, OnADesktopTheyAreHiddenAndInert) {
  engine::Platform::Get().id = engine::platform_id::kLinux;
  world.CreateScene("Room");
  MakeEye();
  int jumps = 0;
  hub->GetOperation<CharacterJumpingOperation>()->OnJump.Add([&] { ++jumps; });
  PhoneRig r = Rig();
  r.root->AddComponent<engine::CanvasGroup>();
  world.StepFrames(2);
  EXPECT_FALSE(r.form->initialised());
  // Invoking the event directly goes past hiding and raycasts. A count of zero therefore means
  // that no listener was attached, not just that the button could not be touched.
  r.jump->onClick.Invoke();
  EXPECT_EQ(jumps, 0);
}

// The platform is already a phone when the form wakes, and the hub reports it again during the
// frames. Wiring on both occasions would turn one press into two jumps.
TEST_F(PhoneControlsTest, APhoneReportedTwiceWiresEachButtonOnce) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  world.CreateScene("Room");
  MakeEye();
  int jumps = 0;
  hub->GetOperation<CharacterJumpingOperation>()->OnJump.Add([&] { ++jumps; });
  PhoneRig r = Rig();
  world.StepFrames(2);  // the hub announces the platform once more
  ASSERT_TRUE(r.form->initialised());
  r.jump->onClick.Invoke();
  EXPECT_EQ(jumps, 1);
}

// The interactable column also serves as the expected blocksRaycasts: a group at alpha 0 must not
// swallow touches meant for what lies behind it.
TEST_F(PhoneControlsTest, GroupOpacityFollowsThePlatform) {
  struct Case {
    int platform;
    float alpha;
    bool interactable;
  } cases[] = {{engine::platform_id::kAndroid, 1.0f, true},
               {engine::platform_id::kIPhone, 1.0f, true},
               {engine::platform_id::kLinux, 0.0f, false},
               {engine::platform_id::kWindows, 0.0f, false}};
  for (auto& c : cases) {
    engine::World local;
    engine::Platform::Get().id = c.platform;
    local.CreateScene("Room");
    // The result is not used; the call makes sure the hub is there before the form is added.
    InputManager::Instance();
    Object* root = local.CreateObject("Form");
    auto* group = root->AddComponent<engine::CanvasGroup>();
    // No frame is stepped before the checks, so the form must set the group while it is being
    // added. That is why the group is put on the same object first.
    root->AddComponent<MobileInputUIForm>();
    EXPECT_EQ(group->alpha, c.alpha) << c.platform;
    EXPECT_EQ(group->interactable, c.interactable) << c.platform;
    EXPECT_EQ(group->blocksRaycasts, c.interactable) << c.platform;
  }
}

// The button shows for a tip or for a held object, and watching overrides both. The steps take
// these one at a time: tip, held without a tip, watching, and released.
TEST_F(PhoneControlsTest, HoldingSomethingKeepsTheInteractButtonUntilWatching) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  world.CreateScene("Room");
  MakeEye();
  Object* hands = world.CreateObject("Hands", eyeObject);
  hands->transform().localPosition = {0, -0.3f, 0.8f};
  hands->AddComponent<PickablesController>();
  PhoneRig r = Rig();
  Object* key = world.CreateObject("Key");
  key->transform().SetPosition({0, 0, 2});
  // Keeps the key small, so that once carried, 0.3 below the line of sight, it does not cover the
  // ray.
  key->transform().localScale = glm::vec3(0.1f);
  key->AddComponent<engine::BoxCollider>();
  auto* pickable = key->AddComponent<PickablesObject>();
  pickable->generalConfig.interactiveDistance = 5;
  pickable->generalConfig.HighlightConfig().activeTips = InteractiveTips("拿起钥匙");
  world.Step();
  EXPECT_TRUE(r.interact->object().activeSelf()) << "a tip shows the button";
  r.interact->onClick.Invoke();  // interact: a click and a pick request
  world.StepFrames(3);
  ASSERT_TRUE(PickablesController::IsHoldObject());
  // Straight up there is no collider, so the tip goes and holding the key is the one reason left
  // for the button to show.
  eyeObject->transform().LookAt({0, 10, 0});  // at nothing: no tip
  world.StepFrames(2);
  EXPECT_TRUE(r.interact->object().activeSelf()) << "held: the button stays to put it down";
  r.watch->OnButtonDown.Invoke();
  world.Step();
  EXPECT_FALSE(r.interact->object().activeSelf()) << "hidden while watching";
  EXPECT_TRUE(r.form->isWatching);
  // The key is still in hand, so ending the watch is enough to bring the button back without a new
  // tip.
  r.watch->OnButtonUp.Invoke();
  world.Step();
  EXPECT_TRUE(r.interact->object().activeSelf());
}

}  // namespace
