// The gallery's weapons on small fixtures: firing cadence, recoil and its return, what a shot hits,
// health and death, stowing against a wall, holding and dropping, and the desktop and phone input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/math/math3d.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/gallery/FPSInputController.h"
#include "extras/gallery/FPSOperations.h"
#include "extras/gallery/GunController.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/WeaponMotion.h"
#include "extras/gallery/WeaponRecoil.h"
#include "world/input/InputManager.h"

namespace {

using engine::Object;

// Builds each test's world by hand, with an input hub and nothing else in the scene, and steps it
// in frames of 1/64 s. Parts take their rates and rest positions when they start, so a test sets
// the fields, steps once where it needs the rest position, and then pulls triggers or feeds
// inputs. Report lines are gathered to see what a shot hit.
class Weapons : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::Platform::Get().headless = true;
    w.fixedFrameDelta = 1.0 / 64.0;  // exact in binary: fire times add up without rounding
    w.CreateScene("Range");
    w.CreateObject("InputHub")->AddComponent<InputManager>();
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  void TearDown() override { engine::SetReportSink(previousSink); }

  // A gun part alone, its muzzle at the origin looking along +z.
  WeaponRecoil* MakeRecoil(float rpm) {
    Object* o = w.CreateObject("Kick");
    auto* r = o->AddComponent<WeaponRecoil>();
    r->FireRateRPM = rpm;  // read when it starts
    return r;
  }

  // The position is local to the parent when there is one. Size is the full edge length, not half:
  // the stowing test relies on it to place a wall's face.
  Object* Box(const std::string& name, glm::vec3 at, glm::vec3 size, Object* parent = nullptr) {
    Object* o = w.CreateObject(name, parent);
    o->transform().localPosition = at;
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }

  engine::World w;
  std::vector<std::string> reports;
  engine::ReportSink previousSink;
};

TEST_F(Weapons, FireRateComesFromShotsAMinuteWithAtMostOneShotAFrame) {
  struct Case {
    float rpm;
    int shots;  // in 64 frames of 1/64 s with the trigger held
  };
  // A shot takes 60 / rpm seconds. 480 gives 0.125 s, or 8 frames, so 64 frames hold 8 shots; 3840
  // gives exactly one frame. 7680 would need two shots a frame and is held to 64 in all, and a
  // rate of 0 must not fire.
  const Case cases[] = {{480, 8}, {960, 16}, {3840, 64}, {7680, 64}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    WeaponRecoil* r = MakeRecoil(c.rpm);
    r->GunFireStatus = true;
    w.StepFrames(64);
    EXPECT_EQ(r->shotCount(), c.shots);
    w.Destroy(&r->object());
  }
}

TEST_F(Weapons, AfterAPauseOfAShotsLengthTheFirstShotLeavesAtOnce) {
  WeaponRecoil* r = MakeRecoil(480);  // a shot each 8 frames
  r->GunFireStatus = true;
  w.StepFrames(8);
  ASSERT_EQ(r->shotCount(), 1);
  r->GunFireStatus = false;
  w.StepFrames(64);
  EXPECT_EQ(r->shotCount(), 1) << "nothing while released";
  // By the end of the next frame 65 frames have gone since the first shot: 8 whole shots and 1
  // frame over. Only one shot leaves, the other whole shots are dropped, and the 1 frame stays, so
  // the third shot comes 7 frames later, not 8.
  r->GunFireStatus = true;
  w.Step();
  EXPECT_EQ(r->shotCount(), 2);
  // The time past a whole shot's length is kept, so the cadence goes on from the pause's remainder.
  w.StepFrames(6);
  EXPECT_EQ(r->shotCount(), 2);
  w.Step();
  EXPECT_EQ(r->shotCount(), 3);
}

TEST_F(Weapons, RecoilKicksTheGunBackAndTurnsTheViewThenTheGunReturnsToRest) {
  WeaponRecoil* r = MakeRecoil(3840);
  r->transform().localPosition = {0.1f, -0.2f, 0.3f};
  r->RecoilAmount = 0.1f;
  r->RecoilSmoothAmount = 1000.0f;  // the whole kick in one frame
  r->ReturnSmoothAmount = 6.0f;
  r->MinRecoilX = 0.5f;
  r->MaxRecoilX = 1.0f;
  r->MinRecoilY = -1.0f;
  r->MaxRecoilY = 2.0f;
  std::vector<glm::vec2> kicks;
  r->onGunFireRecoil.Add([&kicks](glm::vec2 k) { kicks.push_back(k); });
  w.Step();  // starts: its rest is where it stands
  r->GunFireStatus = true;
  w.StepFrames(20);
  r->GunFireStatus = false;
  ASSERT_EQ(kicks.size(), 20u);
  for (glm::vec2 k : kicks) {
    EXPECT_TRUE(k.x >= -1.0f && k.x <= -0.5f) << k.x;  // the turn's sign is flipped
    EXPECT_TRUE(k.y >= -1.0f && k.y <= 2.0f) << k.y;
  }
  const glm::vec3 kicked = r->transform().localPosition;
  EXPECT_LT(kicked.z, 0.3f - 0.08f) << "kicked back, less this frame's return";
  float before = kicked.z;
  for (int i = 0; i < 60; ++i) {
    w.Step();
    EXPECT_GE(r->transform().localPosition.z, before) << "only ever forward while returning";
    before = r->transform().localPosition.z;
  }
  w.StepFrames(120);
  EXPECT_NEAR(glm::length(r->transform().localPosition - glm::vec3(0.1f, -0.2f, 0.3f)), 0.0f, 1e-4f);
}

TEST_F(Weapons, AShotHitsTheFirstColliderOnItsRayAndCostsWhatThatHitBoxCosts) {
  // A dummy 5 units ahead: a head above a body, each its own hit box; a bare wall to one side.
  Object* dummy = w.CreateObject("Dummy");
  dummy->transform().localPosition = {0, 0, 5};
  auto* health = dummy->AddComponent<Health>();
  health->maxHealth = 100;
  // The body spans y -0.3 to 0.3 and the head 0.375 to 0.625, so a ray aimed at either centre
  // cannot meet the other box first.
  Object* body = Box("Body", {0, 0, 0}, {0.5f, 0.6f, 0.2f}, dummy);
  Object* head = Box("Head", {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}, dummy);
  for (auto [part, cost] : {std::pair{body, 20.0f}, std::pair{head, 60.0f}}) {
    auto* box = part->AddComponent<HitBox>();
    box->health = engine::Ref<Health>(health);
    box->damage = cost;
  }
  Box("Wall", {3, 0, 5}, {1, 3, 0.2f});
  WeaponRecoil* r = MakeRecoil(3840);
  w.StepFrames(2);
  struct Case {
    const char* name;
    glm::vec3 lookAt;
    float healthAfter;
    std::string report;
  };
  // The cases share one dummy and must run in this order: 100 - 60 = 40, then 40 - 20 = 20, two
  // misses leave 20, and 20 - 20 = 0. The last shot still reports its hit but takes nothing from
  // the dead.
  const Case cases[] = {
      {"the head", {0, 0.5f, 5}, 40, "shot: hit Dummy Head"},
      {"the body", {0, 0, 5}, 20, "shot: hit Dummy Body"},
      {"a collider without a hit box", {3, 0, 5}, 20, "shot: miss"},
      {"nothing at all", {0, 5, 0}, 20, "shot: miss"},
      {"the body, which dies", {0, 0, 5}, 0, "shot: hit Dummy Body"},
      {"a dead dummy's head", {0, 0.5f, 5}, 0, "shot: hit Dummy Head"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->transform().LookAt(c.lookAt);
    reports.clear();
    r->GunFireStatus = true;
    // One held frame is one shot at this rate. With the reports cleared just before, exactly one
    // line must follow.
    w.Step();
    r->GunFireStatus = false;
    EXPECT_FLOAT_EQ(health->currentHealth, c.healthAfter);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], c.report);
  }
}

TEST_F(Weapons, HealthRaisesDeathOncePerLifeAndHearsEachLossInFull) {
  struct Case {
    const char* name;
    float max;
    std::vector<float> hits;
    float left;
    std::vector<float> heard;
    int deaths;
  };
  // A loss is heard as dealt, not as what was left: 15 against a health of 10 is heard as 15 and
  // leaves -5. Hits after death change nothing and are not heard, so 5 and 30 are missing.
  // Reaching exactly 0 counts as death: 60 + 40 ends it and the 1 is ignored.
  const Case cases[] = {
      {"10 to -5", 10, {15, 5, 30}, -5, {15}, 1},
      {"down to exactly 0", 100, {60, 40, 1}, 0, {60, 40}, 1},
      {"alive after small hits", 100, {10, 20}, 70, {10, 20}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = w.CreateObject("Target");
    auto* h = o->AddComponent<Health>();
    h->maxHealth = c.max;
    w.Step();  // starts full
    std::vector<float> heard;
    int deaths = 0;
    h->OnTakeDamage.Add([&heard](float a) { heard.push_back(a); });
    h->onDeathEvent.Add([&deaths] { ++deaths; });
    for (float hit : c.hits) h->TakeDamage(hit);
    EXPECT_FLOAT_EQ(h->currentHealth, c.left);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(deaths, c.deaths);
    // A new life (health full again) can end once more.
    h->currentHealth = h->maxHealth;
    // Writing currentHealth is enough to start a life; no other reset is called. A hit of the full
    // health brings it to exactly 0, so the death is raised again.
    h->TakeDamage(c.max);
    EXPECT_EQ(deaths, c.deaths + 1);
  }
}

TEST_F(Weapons, AGunPitchesUpAgainstAWallAndAimsOnlyWhenClear) {
  struct Case {
    float wallDistance;  // from the start of the gun's ray to the wall's face
    float pitch;         // degrees about local x, negative: up
    bool reachesAim;
  };
  // With a stow distance of 1 the pitch is 90 degrees times the part of that distance the wall
  // takes away: half at 0.5, so 45, and a quarter at 0.75, so 22.5. A wall at 3 is out of reach,
  // so the gun stays level and may aim.
  const Case cases[] = {{0.5f, -45.0f, false}, {0.75f, -22.5f, false}, {3.0f, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wallDistance);
    Object* hands = w.CreateObject("Hands");
    Object* gunObject = w.CreateObject("Aim", hands);
    gunObject->transform().localPosition = {0, 0.1f, 0};  // its ray starts 0.1 below: at the origin
    auto* aim = gunObject->AddComponent<WeaponAim>();
    aim->StowDistance = 1.0f;
    aim->AimPosition = {-0.2f, 0.15f, 0.0f};
    aim->AimTime = 20.0f;
    aim->AimStatus = true;
    // The box is 0.1 thick and placed by its centre, so 0.05 more puts the near face at
    // wallDistance.
    Object* wall = Box("Wall", {0, 0, c.wallDistance + 0.05f}, {4, 4, 0.1f});
    w.Step();  // the first check, from the level gun
    const glm::quat expected = glm::angleAxis(glm::radians(c.pitch), glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same turn, so the size of the dot product is compared
    // with 1, whatever its sign.
    EXPECT_NEAR(std::fabs(glm::dot(gunObject->transform().localRotation, expected)), 1.0f, 1e-5f);
    w.StepFrames(90);
    EXPECT_EQ(aim->tooClose(), !c.reachesAim);
    const glm::vec3 goal = c.reachesAim ? aim->AimPosition : aim->InitialPosition;
    EXPECT_NEAR(glm::length(gunObject->transform().localPosition - goal), 0.0f, 1e-3f);
    w.Destroy(hands);
    w.Destroy(wall);
    w.Step();
  }
}

TEST_F(Weapons, TheSwayFollowsTheLookWithinItsLimitsAndUsesTheAimSetWhileAiming) {
  Object* o = w.CreateObject("Sway");
  o->transform().localPosition = {0.1f, 0.0f, 0.0f};
  auto* sway = o->AddComponent<WeaponSway>();
  sway->HipAmount = 0.01f;
  sway->HipMaxAmount = 0.03f;
  sway->HipSmoothAmount = 1000.0f;  // there in one frame
  sway->HipTiltAmount = 2.0f;
  sway->HipMaxTiltAmount = 8.0f;
  sway->HipSmoothTiltAmount = 1000.0f;
  sway->HipTiltY = false;
  sway->AimAmount = 0.001f;
  sway->AimMaxAmount = 0.03f;
  sway->AimSmoothAmount = 1000.0f;
  sway->AimTiltAmount = 0.5f;
  sway->AimMaxTiltAmount = 8.0f;
  sway->AimSmoothTiltAmount = 1000.0f;
  sway->AimTiltY = true;
  w.Step();
  struct Case {
    const char* name;
    glm::vec2 look;
    bool aiming;
    glm::vec3 offset;   // from where it started
    glm::vec3 degrees;  // the tilt, as Euler angles (z, then x, then y)
  };
  // The offset is look times amount, held at the limit: 10 * 0.01 = 0.1 becomes 0.03. The tilt
  // about x is look y times the tilt amount with the sign turned, and about z it is look x times
  // it: a look of (1, -2) gives 4 and 2. Aiming, a look of 10 gives 10 * 0.001 = 0.01 and 10 * 0.5
  // = 5, also about y since only AimTiltY is on.
  const Case cases[] = {
      {"a small look, from the hip", {1.0f, -2.0f}, false, {0.01f, -0.02f, 0}, {4.0f, 0, 2.0f}},
      {"a big look is held at the limits", {10.0f, 10.0f}, false, {0.03f, 0.03f, 0}, {-8.0f, 0, 8.0f}},
      {"aiming: the smaller set, turning about y too", {10.0f, 0.0f}, true, {0.01f, 0, 0}, {0, 5.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sway->InputX = c.look.x;
    sway->InputY = c.look.y;
    sway->AimStatus = c.aiming;
    w.Step();
    EXPECT_NEAR(glm::length(o->transform().localPosition - (glm::vec3(0.1f, 0, 0) + c.offset)), 0.0f, 1e-5f);
    const glm::quat expected = engine::EulerToQuat(c.degrees);
    EXPECT_NEAR(std::fabs(glm::dot(o->transform().localRotation, expected)), 1.0f, 1e-5f);
  }
}

TEST_F(Weapons, TheWalkBobSwingsWiderWhileWalkingAndTheTurnRollIsHeldAtItsLimit) {
  Object* o = w.CreateObject("Bob");
  auto* bob = o->AddComponent<GunMovement>();
  bob->verticalSwayAmount = 0.01f;
  bob->horiztonalSwayAmount = 0.02f;
  bob->swaySpeed = 2.0f;
  bob->HipMultiplier = 0.5f;
  bob->MovementMultiplier = 2.0f;
  bob->MovementSpeedMultiplier = 4.0f;
  bob->SmoothAmount = 1000.0f;
  // Returns the largest distance from x = 0 over the frames, so it suits only an object whose rest
  // x is 0. 256 frames are 4 s, enough to take in a swing's widest point.
  auto widest = [&](int frames) {
    float x = 0.0f;
    for (int i = 0; i < frames; ++i) {
      w.Step();
      x = std::max(x, std::fabs(o->transform().localPosition.x));
    }
    return x;
  };
  const float standing = widest(256);
  EXPECT_NEAR(standing, 0.02f * 0.5f, 1e-3f) << "the hip multiplier alone";
  bob->verticalRaw = 1.0f;
  bob->horizontalRaw = 1.0f;  // counted once: the sum is capped at 1
  const float walking = widest(256);
  // Walking adds its multiplier to the hip one: 0.02 * 2.5 = 0.05. Were the two raw inputs summed
  // without the cap, it would be 0.02 * 4.5 = 0.09.
  EXPECT_NEAR(walking, 0.02f * (0.5f + 2.0f), 2e-3f);

  Object* body = w.CreateObject("Body");
  Object* tilt = w.CreateObject("Tilt", body);
  auto* roll = tilt->AddComponent<WeaponMovement>();
  roll->RoationMultiplier = 2.0f;
  roll->MaxRoationAngle = 6.0f;
  body->transform().SetEulerAngles({0, 358.0f, 0});
  // This frame takes 358 degrees as the yaw to measure from, so the first turn below counts as 1
  // degree.
  w.Step();
  struct Turn {
    float yaw;
    float roll;  // degrees, read back in (-180, 180]
  };
  // Each roll is twice the turn since the last frame, so the order matters. 359 to 2 is +3, not
  // -357, and gives 6; 2 to 1 gives -2; 1 to 300 is -61, whose -122 is held at -6.
  for (Turn t : {Turn{359.0f, 2.0f}, Turn{2.0f, 6.0f}, Turn{1.0f, -2.0f}, Turn{300.0f, -6.0f}}) {
    SCOPED_TRACE(t.yaw);
    body->transform().SetEulerAngles({0, t.yaw, 0});
    w.Step();
    float z = tilt->transform().localEulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    EXPECT_NEAR(z, t.roll, 1e-3f) << "across north the turn is the short way round";
  }
}

// Adds guns and a player wired by hand. MakeGun leaves the gun switched off, so a test can hand it
// to the player before or after it wakes; MakePlayer switches its object on itself, once the root
// and the preset gun are set.
class HoldAndDrop : public Weapons {
 protected:
  // A gun lying free: a body, a collider and hands hidden under it; its recoil part at the gun.
  GunController* MakeGun(const std::string& name) {
    // Switched off until the caller turns it on, so its parts are wired before they wake.
    Object* o = w.CreateObject(name);
    o->SetActive(false);
    o->transform().localPosition = {2, 1, 0};
    auto* body = o->AddComponent<engine::Rigidbody>();
    auto* shape = o->AddComponent<engine::BoxCollider>();
    auto* recoil = o->AddComponent<WeaponRecoil>();
    recoil->FireRateRPM = 3840;
    auto* gun = o->AddComponent<GunController>();
    Object* handsModel = w.CreateObject("Hands", o);
    gun->hands = engine::Ref<Object>(handsModel);
    gun->gunRig = engine::Ref<engine::Rigidbody>(body);
    gun->gunCollider = engine::Ref<engine::Collider>(shape);
    gun->_weaponRecoil = engine::Ref<WeaponRecoil>(recoil);
    return gun;
  }
  FPSInputController* MakePlayer(GunController* preset = nullptr) {
    Object* o = w.CreateObject("Player");
    o->SetActive(false);
    Object* root = w.CreateObject("GunRoot", o);
    root->transform().localPosition = {0.2f, 1.4f, 0.5f};
    auto* c = o->AddComponent<FPSInputController>();
    c->holdGunRoot = engine::Ref<Object>(root);
    if (preset) c->gunController = engine::Ref<GunController>(preset);
    o->SetActive(true);
    return c;
  }
  // Being held is one state spread over seven places, and all must flip together: a free gun is
  // the exact opposite of a held one in each of them.
  static void ExpectHeld(GunController& gun, Object& root, bool held) {
    engine::Rigidbody& body = *gun.gunRig;
    EXPECT_EQ(gun.held(), held);
    EXPECT_EQ(gun.hands->activeSelf(), held);
    EXPECT_EQ(gun.gunCollider->enabled(), !held);
    EXPECT_EQ(body.isKinematic, held);
    EXPECT_EQ(body.useGravity, !held);
    EXPECT_EQ(body.freezeRotation(), held);
    EXPECT_EQ(gun.object().parent() == &root, held);
  }
};

TEST_F(HoldAndDrop, AGunTakenUpRidesInTheHandsAndADroppedOneIsAFreeBodyAgain) {
  GunController* pistol = MakeGun("Pistol");
  pistol->object().SetActive(true);
  FPSInputController* player = MakePlayer();
  Object& root = *player->holdGunRoot;
  w.Step();
  ExpectHeld(*pistol, root, false);
  player->HoldGun(pistol);
  ExpectHeld(*pistol, root, true);
  // No frame has run since the call: HoldGun itself moves the gun from (2, 1, 0) to the root's own
  // place.
  EXPECT_EQ(pistol->transform().localPosition, glm::vec3(0.0f));
  EXPECT_EQ(reports.back(), "gun: held Pistol");
  player->HoldGun(pistol);  // once more: no second recoil listener
  EXPECT_EQ(pistol->weaponRecoil()->onGunFireRecoil.size(), 1u);

  GunController* rifle = MakeGun("Rifle");
  rifle->object().SetActive(true);
  w.Step();
  player->HoldGun(rifle);
  ExpectHeld(*pistol, root, false);
  ExpectHeld(*rifle, root, true);
  EXPECT_EQ(pistol->weaponRecoil()->onGunFireRecoil.size(), 0u) << "the dropped gun no longer turns the view";
  // Both inputs are up when the gun is dropped, and no release follows: the drop itself must let
  // go of the trigger.
  InputManager::Instance()->GetOperation<FPS_Fire_Operation>()->InputFire(true);
  InputManager::Instance()->GetOperation<FPS_Aim_Operation>()->InputAim(true);
  player->DropCurrentGun();
  ExpectHeld(*rifle, root, false);
  EXPECT_FALSE(rifle->weaponRecoil()->GunFireStatus) << "a dropped gun does not go on firing by itself";
  EXPECT_EQ(player->gunController.get(), nullptr);
}

TEST_F(HoldAndDrop, AGunPresetInTheHandsStaysThereWhenItStarts) {
  GunController* pistol = MakeGun("Pistol");
  FPSInputController* player = MakePlayer(pistol);  // holds it before the gun has started
  pistol->object().SetActive(true);
  // The gun's own start comes after it was taken, and must not set it free again.
  w.StepFrames(3);
  ExpectHeld(*pistol, *player->holdGunRoot, true);
}

struct PlatformCase {
  int platform;
  bool mouseFires;
};

// The hub reads the platform when it is made, so each platform is a world of its own.
class MouseOrTouch : public HoldAndDrop, public ::testing::WithParamInterface<PlatformCase> {
 protected:
  // The id must be in place before the base SetUp, which makes the hub.
  void SetUp() override {
    engine::Platform::Get().id = GetParam().platform;
    HoldAndDrop::SetUp();
  }
  void TearDown() override {
    HoldAndDrop::TearDown();
    engine::Platform::Get().id = engine::platform_id::kLinux;
  }
};

TEST_P(MouseOrTouch, TheMousePullsTheTriggerOnADesktopOnlyAndTheFireOperationEverywhere) {
  GunController* pistol = MakeGun("Pistol");
  pistol->object().SetActive(true);
  FPSInputController* player = MakePlayer(pistol);
  (void)player;
  w.StepFrames(2);
  // At 3840 shots a minute four frames are ample for a shot, so a count of 0 on a phone means the
  // mouse did not pull the trigger. Input is shared by the process, so the button is released
  // before the next case.
  engine::Input::Get().PressMouse(0);
  w.StepFrames(4);
  engine::Input::Get().ReleaseMouse(0);
  w.Step();
  EXPECT_EQ(pistol->weaponRecoil()->shotCount() > 0, GetParam().mouseFires);
  InputManager::Instance()->GetOperation<FPS_Fire_Operation>()->InputFire(true);
  // No frame is stepped here: the operation reaches the gun during the call.
  EXPECT_TRUE(pistol->weaponRecoil()->GunFireStatus) << "as the touch button raises it";
}

INSTANTIATE_TEST_SUITE_P(Platforms, MouseOrTouch,
                         ::testing::Values(PlatformCase{engine::platform_id::kLinux, true},
                                           PlatformCase{engine::platform_id::kWindows, true},
                                           PlatformCase{engine::platform_id::kAndroid, false},
                                           PlatformCase{engine::platform_id::kIPhone, false}));

}  // namespace
