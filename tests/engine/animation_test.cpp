// The animator: named states of linear keyframe tracks on fields of the object and its children, over scaled
// time.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

// A half-second fade of the group and a bar that grows to 90 units, a looping pulse, and a one-key state.
const char* kStates = R"({
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "tracks": [{"component": "CanvasGroup", "field": "alpha", "keys": [{"time": 0, "value": [0]}]}]},
    {"name": "FadeIn", "tracks": [
      {"component": "CanvasGroup", "field": "alpha", "keys": [{"time": 0, "value": [0]}, {"time": 0.5, "value": [1]}]},
      {"path": "Frame/Bar", "component": "RectTransform", "field": "sizeDelta",
       "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [100, 90]}]}]},
    {"name": "Pulse", "loop": true, "tracks": [
      {"component": "CanvasGroup", "field": "alpha",
       "keys": [{"time": 0, "value": [0]}, {"time": 0.5, "value": [1]}, {"time": 1, "value": [0]}]}]},
    {"name": "Broken", "tracks": [
      {"component": "CanvasGroup", "field": "colour", "keys": [{"time": 0, "value": [1]}]},
      {"component": "CanvasGroup", "field": "alpha", "keys": [{"time": 0, "value": [1, 2]}]},
      {"path": "Nowhere", "component": "CanvasGroup", "field": "alpha", "keys": [{"time": 0, "value": [1]}]},
      {"path": "Frame", "component": "CanvasGroup", "field": "alpha", "keys": [{"time": 0, "value": [1]}]},
      {"component": "CanvasGroup", "field": "alpha", "keys": [{"time": 1, "value": [1]}, {"time": 0, "value": [0]}]},
      {"path": "Frame/Bar", "component": "RectTransform", "field": "anchoredPosition",
       "keys": [{"time": 0, "value": [4, 5]}]}]}
  ]
})";

// Builds Mask with a child Frame and a grandchild Bar, and puts the animator on Mask. The states
// come in through Reflect from JSON, and no frame has run when a test body starts.
struct AnimatorTest : ::testing::Test {
  World world;
  Object* root = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform* bar = nullptr;
  Animator* anim = nullptr;

  void SetUp() override {
    root = world.CreateObject("Mask");
    root->AddComponent<RectTransform>();
    group = root->AddComponent<CanvasGroup>();
    Object* frame = world.CreateObject("Frame", root);
    frame->AddComponent<RectTransform>();
    bar = world.CreateObject("Bar", frame)->AddComponent<RectTransform>();
    // Size 7 by 7 and alpha 0.3 match no key the fade or the default state writes, so a test can
    // tell an untouched field from an animated one.
    bar->SetSizeDelta({7, 7});
    group->alpha = 0.3f;
    anim = root->AddComponent<Animator>();
    const Json j = Json::parse(kStates);
    Archive a = Archive::Reader(j, nullptr, "animator test");
    anim->Reflect(a);
  }
};

// Each row plays the fade again in the same world, so Play also has to restart a state that is
// already current and write its first keys at once: the rows with 0 frames and with time scale 0
// expect alpha 0 straight after a row that left it higher or at rest.
TEST_F(AnimatorTest, AFadeMovesItsFieldsLinearlyOverScaledTimeAndHoldsTheEnd) {
  world.Step();  // start: the default state
  EXPECT_TRUE(anim->IsInState("Hidden"));
  EXPECT_EQ(group->alpha, 0.0f);
  struct Case {
    float timeScale;
    int frames;  // after Play, at 60 frames a second
    float alpha;
    glm::vec2 bar;
    float normalized;
  };
  // The fade lasts 0.5 s, or 30 frames. 15 frames at scale 1 and 30 frames at scale 0.5 both make
  // 0.25 s, hence half of every value: alpha 0.5 and a bar of 50 by 45. At 90 frames the
  // normalized time stays at 1, as the state does not loop.
  const Case cases[] = {
      {1.0f, 0, 0.0f, {0, 0}, 0.0f},     {1.0f, 15, 0.5f, {50, 45}, 0.5f}, {1.0f, 30, 1.0f, {100, 90}, 1.0f},
      {1.0f, 90, 1.0f, {100, 90}, 1.0f}, {0.5f, 30, 0.5f, {50, 45}, 0.5f}, {0.0f, 30, 0.0f, {0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.frames) + " frames");
    world.time.timeScale = c.timeScale;
    anim->Play("FadeIn");
    world.StepFrames(c.frames);
    EXPECT_NEAR(group->alpha, c.alpha, 1e-4);
    EXPECT_NEAR(bar->sizeDelta().x, c.bar.x, 1e-3);
    EXPECT_NEAR(bar->sizeDelta().y, c.bar.y, 1e-3);
    EXPECT_NEAR(anim->normalizedTime(), c.normalized, 1e-4);
    EXPECT_EQ(anim->currentStateName(), "FadeIn");
  }
}

TEST_F(AnimatorTest, AFinishedStateLeavesItsFieldsToOthers) {
  anim->Play("FadeIn");
  // One frame more than the 30 the fade needs, so the state has finished before alpha is set by
  // hand. If it still wrote its last key, alpha would be back at 1 after the next five frames.
  world.StepFrames(31);
  group->alpha = 0.25f;
  world.StepFrames(5);
  EXPECT_EQ(group->alpha, 0.25f);
}

// The pulse is 1 s long and normalizedTime keeps the whole rounds, while the keys are read at the
// fraction: 1.25 reads them at 0.25 s, halfway up to the peak.
TEST_F(AnimatorTest, ALoopingStateWrapsAndCountsItsRounds) {
  anim->Play("Pulse");
  world.StepFrames(75);  // 1.25 s: a quarter into the second round
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  EXPECT_NEAR(anim->normalizedTime(), 1.25f, 1e-4);
  world.StepFrames(15);  // 1.5 s: the peak
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
}

// With no step before Play, the animator's start comes after it. Had the start still entered
// Hidden, alpha would be 0 instead of the 0.5 that 15 of 30 frames give.
TEST_F(AnimatorTest, APlayBeforeStartWinsOverTheDefaultState) {
  anim->Play("FadeIn");
  world.StepFrames(15);
  EXPECT_TRUE(anim->IsInState("FadeIn"));
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, AnUnknownStateIsOneLogLineAndNothingElse) {
  anim->Play("FadeIn");
  world.StepFrames(15);
  // The capture begins after the valid Play, so the single line counted below belongs to the name
  // with the space. The fade goes on from where it was and reaches 1 after 15 more frames.
  LogCapture log;
  anim->Play("Fade In");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Fade In"));
  EXPECT_TRUE(anim->IsInState("FadeIn"));
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  world.StepFrames(15);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
}

// Five tracks are bad, each in its own way, and each gives one line: an unknown field, two numbers
// for a one-number field, a missing child, a child without the component and keys out of order.
// The sixth is good and is applied by Play itself, with no frame run. Alpha keeps its 0.3 because
// no bad track touches it.
TEST_F(AnimatorTest, EachBadTrackIsLoggedAndTheGoodOnesStillPlay) {
  LogCapture log;
  anim->Play("Broken");
  EXPECT_TRUE(log.Contains("cannot animate CanvasGroup.colour"));
  EXPECT_TRUE(log.Contains("needs keys of 1 number(s)"));
  EXPECT_TRUE(log.Contains("no child 'Nowhere'"));
  EXPECT_TRUE(log.Contains("'Frame' has no CanvasGroup"));
  EXPECT_TRUE(log.Contains("out of time order"));
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_EQ(group->alpha, 0.3f);
  EXPECT_EQ(bar->anchoredPosition(), glm::vec2(4, 5));
}

TEST_F(AnimatorTest, ADestroyedTargetIsPassedOver) {
  anim->Play("FadeIn");
  // The bar goes while the fade still has a track on it; the alpha track has to finish all the
  // same.
  world.DestroyImmediate(&bar->object());
  world.StepFrames(30);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
}

TEST_F(AnimatorTest, ParametersAreKeptByNameAndByHash) {
  // The second string is put together at run time, so equal hashes show that the characters count,
  // not the address. Letter case counts too.
  EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Spe") + "ed"));
  EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));
  // A parameter that was not set reads as 0 or false.
  EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(anim->GetBool("Open"));
  anim->SetFloat("Speed", 2.5f);
  EXPECT_EQ(anim->GetFloat(Animator::StringToHash("Speed")), 2.5f);
  anim->SetBool(Animator::StringToHash("Open"), true);
  EXPECT_TRUE(anim->GetBool("Open"));
  anim->SetBool("Open", false);
  EXPECT_FALSE(anim->GetBool("Open"));
  // A trigger is read through GetBool and, with no transition to consume it, stays set until it is
  // reset.
  anim->SetTrigger("Go");
  EXPECT_TRUE(anim->GetBool("Go"));
  anim->ResetTrigger("Go");
  EXPECT_FALSE(anim->GetBool("Go"));
  EXPECT_EQ(anim->GetFloat("Go"), 0.0f);  // floats and bools are apart
}

}  // namespace
