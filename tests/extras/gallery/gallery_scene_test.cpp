// The shipped gallery scene: the player's death and return, the health bar and the hurt flash, and
// the touch buttons' fire and aim, on the scene as it ships.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/report.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "extras/Register.h"
#include "extras/gallery/FPSInputController.h"
#include "extras/gallery/FPSInputUIForm.h"
#include "extras/gallery/FPSOperations.h"
#include "extras/gallery/GunController.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/HealthDisplay.h"
#include "extras/gallery/PlayerDeathAndRespawn.h"
#include "world/input/InputManager.h"

namespace {

using engine::Object;

// Runs the shipped scene in a headless world, drawn through a null renderer, and keeps the report
// lines for the checks. A test sets the platform first if it needs a phone, then calls Load, which
// finds the player, and then drives the frames by hand. The player and health pointers belong to
// the world and are null until Load.
class GalleryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::Platform::Get().headless = true;
    engine::Screen::Get().SetSize(1280, 720);
    render.AddDrawer([this](engine::Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    // SetReportSink hands back the sink it replaces. The new one captures the fixture, so TearDown
    // must put the old one back before the fixture goes.
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  // The platform id is shared by the whole process, so a phone test must not leave it behind for
  // the next one.
  void TearDown() override {
    engine::SetReportSink(previousSink);
    engine::Platform::Get().id = engine::platform_id::kLinux;
  }

  // A fatal assert leaves only the function it stands in, and gtest allows it only where the
  // return type is void. The five frames let the scene's components start before a test touches
  // them.
  void Load() {
    engine::LoadSceneFile(w, "Gallery");
    player = w.FindObject("Player");
    ASSERT_NE(player, nullptr);
    health = player->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    w.StepFrames(5);
  }
  GunController* TakeThePistol() {
    auto* pistol = w.FindObject("Pistol")->GetComponent<GunController>();
    player->GetComponent<FPSInputController>()->HoldGun(pistol);
    w.StepFrames(2);
    return pistol;
  }
  bool HasReport(const std::string& line) const {
    return std::find(reports.begin(), reports.end(), line) != reports.end();
  }

  engine::World w;
  // Stands before pass and render: members are built in the order they are declared, and both take
  // this renderer.
  engine::NullRenderer renderer{{1280, 720}};
  engine::ScenePass pass{renderer};
  engine::RenderSystem render{renderer, nullptr};
  Object* player = nullptr;
  Health* health = nullptr;
  std::vector<std::string> reports;
  engine::ReportSink previousSink;
};

// The fatal hit is followed by 93 frames in which the player must still be down, then by 100 that
// carry it past the reset delay. The platform id comes before Load, since the input hub reads it
// when it is made.
TEST_F(GalleryScene, TheDeadPlayerFreezesTopplesAndStandsAgainAtTheResetPointWithFullHealth) {
  // On a phone, where the fire button can be held down through the death.
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  Load();
  GunController* pistol = TakeThePistol();
  auto* fire = InputManager::Instance()->GetOperation<FPS_Fire_Operation>();
  InputManager* hub = InputManager::Instance();
  ASSERT_NE(hub, nullptr);
  // Walked off somewhere before the fatal hit.
  player->transform().SetPosition({-2.0f, 0.0f, 3.0f});
  w.StepFrames(5);
  fire->InputFire(true);
  w.StepFrames(20);
  // No frame runs between this count and the fatal hit, so any later shot would come from a dead
  // player's gun.
  const int shots = pistol->weaponRecoil()->shotCount();
  EXPECT_GT(shots, 0);
  // Full health is 100, so this leaves -50: health is not held at zero. The report is looked for
  // before any frame runs, so the death must be raised inside the call.
  health->TakeDamage(150);
  EXPECT_TRUE(HasReport("player: died"));
  fire->InputFire(true);  // the finger still on the button
  w.StepFrames(3);        // the freeze takes effect after the frame's end and a physics step
  EXPECT_TRUE(hub->Disable());
  EXPECT_FALSE(player->GetComponent<engine::CharacterBody>()->enabled());
  EXPECT_FALSE(player->GetComponent<FPSInputController>()->enabled());
  // The body that topples is a rigidbody on the player itself; after the return the same lookup
  // must give null.
  ASSERT_NE(player->GetComponent<engine::Rigidbody>(), nullptr);
  w.StepFrames(90);
  // The y of the up vector is the cosine of the lean: 1 when upright, under 0.9 beyond about 26
  // degrees.
  EXPECT_LT(player->transform().up().y, 0.9f) << "the body has toppled";
  EXPECT_GT(player->transform().position().y, -0.5f) << "onto the floor, not through it";
  health->TakeDamage(10);  // a hit while down changes nothing
  EXPECT_LE(health->currentHealth, 0.0f);
  EXPECT_FALSE(HasReport("player: respawned"));
  EXPECT_EQ(pistol->weaponRecoil()->shotCount(), shots) << "a dead player's gun does not fire";

  w.StepFrames(100);  // past the 3 s of the reset delay
  EXPECT_TRUE(HasReport("player: respawned"));
  const glm::vec3 resetAt = w.FindObject("ResetPoint")->transform().position();
  EXPECT_LT(glm::length(player->transform().position() - resetAt), 0.1f);
  EXPECT_GT(player->transform().up().y, 0.999f) << "upright again";
  EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth);
  EXPECT_EQ(player->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(player->GetComponent<engine::CharacterBody>()->enabled());
  EXPECT_TRUE(player->GetComponent<FPSInputController>()->enabled());
  // The components are back on at once, but the hub's flag is checked only after a few more
  // frames.
  w.StepFrames(3);
  EXPECT_FALSE(hub->Disable());
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "player: died"), 1);
}

TEST_F(GalleryScene, AHitFlashesTheScreenRedAndTheFlashFadesBackWhileTheBarShowsWhatIsLeft) {
  Load();
  auto* effect = w.FindFirst<PlayerHurtUIEffect>();
  ASSERT_NE(effect, nullptr);
  engine::Graphic* overlay = effect->effectImage.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->color, effect->originColor);
  health->TakeDamage(25);
  // No frame has run since the hit: the colour jumps inside TakeDamage, and only the fade back
  // needs frames.
  EXPECT_EQ(overlay->color, effect->hurtColor);
  w.Step();
  const float after1 = overlay->color.a;
  EXPECT_LT(after1, effect->hurtColor.a);
  EXPECT_GT(after1, effect->originColor.a);
  w.StepFrames(240);
  const glm::vec4 d = overlay->color - effect->originColor;
  EXPECT_LT(glm::dot(d, d), 1e-8f) << "back at the origin colour";

  auto* bar = w.FindFirst<PlayerHealthUI>();
  ASSERT_NE(bar, nullptr);
  // 25 off 100 leaves 75, a fill of 0.75. Whole numbers show no decimals, while the next hit gives
  // 75 - 12.5 = 62.5 and keeps its fraction.
  EXPECT_FLOAT_EQ(bar->healthFillImage->fillAmount, 0.75f);
  EXPECT_EQ(bar->healthText->text(), "75");
  health->TakeDamage(12.5f);
  w.Step();
  EXPECT_EQ(bar->healthText->text(), "62.5");
}

TEST_F(GalleryScene, OnAPhoneTheAimButtonTogglesTheSightsAndTheZoomAndTheFireButtonHoldsTheTrigger) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  Load();
  GunController* pistol = TakeThePistol();
  auto* form = w.FindFirst<FPSInputUIForm>();
  ASSERT_NE(form, nullptr);
  int zooms = 0, cancels = 0;
  auto* zoom = InputManager::Instance()->GetOperation<CameraZoomOperation>();
  zoom->OnZooming.Add([&zooms] { ++zooms; });
  zoom->OnZoomCancel.Add([&cancels] { ++cancels; });

  std::string why;
  ASSERT_TRUE(engine::TapObject(w, "AimButton", &why)) << why;
  w.Step();
  EXPECT_TRUE(form->aimStatus);
  // The one tap must reach three parts of the gun, each with an AimStatus of its own.
  EXPECT_TRUE(pistol->weaponAim()->AimStatus);
  EXPECT_TRUE(pistol->weaponSway()->AimStatus);
  EXPECT_TRUE(pistol->gunMovement()->AimStatus);
  EXPECT_EQ(zooms, 1);
  w.StepFrames(30);
  ASSERT_TRUE(engine::TapObject(w, "AimButton", &why)) << why;
  w.Step();
  EXPECT_FALSE(form->aimStatus);
  EXPECT_FALSE(pistol->weaponAim()->AimStatus);
  // Still one after 30 frames of aiming and a second tap: the zoom event marks the change, not
  // each aimed frame.
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(cancels, 1);

  // The fire button holds the trigger from its press to its release.
  engine::EventSystem& es = engine::EventSystem::For(w);
  Object* fire = w.FindObject("FireButton");
  ASSERT_NE(fire, nullptr);
  const glm::vec2 at = fire->GetComponent<engine::RectTransform>()->worldRect().center();
  es.PointerDown(5, at);
  w.StepFrames(30);
  EXPECT_TRUE(pistol->weaponRecoil()->GunFireStatus);
  const int shots = pistol->weaponRecoil()->shotCount();
  EXPECT_GE(shots, 2) << "about 0.15 s a shot";
  es.PointerUp(5, at);
  w.StepFrames(30);
  EXPECT_FALSE(pistol->weaponRecoil()->GunFireStatus);
  EXPECT_EQ(pistol->weaponRecoil()->shotCount(), shots);
}

// Sets no platform: it relies on the desktop id that TearDown restores. The button names are the
// ones the phone test uses, so a refusal here is not down to a wrong name.
TEST_F(GalleryScene, OnADesktopTheTouchButtonsAreHiddenAndTakeNoTaps) {
  Load();
  std::string why;
  EXPECT_FALSE(engine::TapObject(w, "AimButton", &why));
  EXPECT_FALSE(engine::TapObject(w, "FireButton", &why));
}

}  // namespace
