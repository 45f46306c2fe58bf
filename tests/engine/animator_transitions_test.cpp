// Animator transitions: conditions on float, bool and trigger parameters, exit times, any-state
// transitions, triggers consumed by the transition they fire, and cross-fades blending two clips' poses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/render/mesh_asset.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The enemy's shape of machine: idle and walk by speed, shoot while firing, a hit from any state that
// plays out and returns to idle.
const char* kMachine = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "length": 1, "transitions": [
      {"to": "Shoot", "conditions": [{"mode": 0, "parameter": "Fire"}]},
      {"to": "Walk", "conditions": [{"mode": 2, "parameter": "Speed", "threshold": 0.1}]}]},
    {"name": "Walk", "loop": true, "length": 1, "transitions": [
      {"to": "Shoot", "conditions": [{"mode": 0, "parameter": "Fire"}]},
      {"to": "Idle", "conditions": [{"mode": 3, "parameter": "Speed", "threshold": 0.1}]}]},
    {"name": "Shoot", "loop": true, "length": 0.25, "transitions": [
      {"to": "Idle", "conditions": [{"mode": 1, "parameter": "Fire"}]}]},
    {"name": "Hit", "length": 0.5, "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Wave", "loop": true, "length": 0.5, "transitions": [
      {"to": "Idle", "hasExitTime": true, "exitTime": 2, "conditions": [{"mode": 4, "parameter": "Mood", "threshold": 3}]}]}
  ],
  "anyStateTransitions": [
    {"to": "Hit", "conditions": [{"mode": 5, "parameter": "Hit"}]},
    {"to": "Wave", "conditions": [{"mode": 5, "parameter": "Wave"}]}]
})";

// Gives each test an animator that has read kMachine but has not started. Read is apart from SetUp
// so that a test can load other JSON into the same animator.
class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    anim = w.CreateObject("Guard")->AddComponent<Animator>();
    Read(kMachine);
  }
  void Read(const char* json) {
    const Json j = Json::parse(json);
    Archive a = Archive::Reader(j, nullptr, "transitions test");
    anim->Reflect(a);
  }
  World w;
  Animator* anim = nullptr;
};

// Runs each row's steps in order on one machine: set parameters, run the frames, compare the
// state. Parameters carry over between the steps of a row, which several rows rely on.
TEST_F(Transitions, ParametersMoveTheMachineAsTheTableSays) {
  using Set = std::function<void(Animator&)>;
  // The state is compared after the last of the frames, so a state passed through on the way goes
  // unnoticed; rows that care about the moment of a change use short steps.
  struct Step {
    Set set;     // before the frames
    int frames;  // at 60 a second
    const char* state;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // These return a setter with its value bound, so that a row reads as a list of what is set.
  auto speed = [](float v) { return [v](Animator& a) { a.SetFloat("Speed", v); }; };
  auto fire = [](bool v) { return [v](Animator& a) { a.SetBool("Fire", v); }; };
  auto trigger = [](const char* name) { return [name](Animator& a) { a.SetTrigger(name); }; };
  auto mood = [](float v) { return [v](Animator& a) { a.SetFloat("Mood", v); }; };
  const Set none = [](Animator&) {};
  // Frame counts follow from the lengths. A hit of 0.5 s is 30 frames: entered in one frame, it is
  // still playing 28 later and over 30 later, when the speed left at 1 makes the machine walk one
  // frame on. The wave also lasts 30 frames and its exit time is 2 rounds, so it leaves 60 frames
  // after it was entered, and only if the mood equals 3. The comparison with the speed threshold
  // is strict: 0.1 is not above 0.1.
  const Case cases[] = {
      {"at rest it idles", {{none, 30, "Idle"}}},
      {"a speed at the threshold is not above it", {{speed(0.1f), 10, "Idle"}}},
      {"speed walks at once", {{speed(0.5f), 1, "Walk"}}},
      {"and slowing down stops", {{speed(0.5f), 1, "Walk"}, {speed(0.0f), 1, "Idle"}}},
      {"firing shoots, from idle or walking",
       {{fire(true), 1, "Shoot"},
        {fire(false), 1, "Idle"},
        {speed(1.0f), 1, "Walk"},
        {fire(true), 1, "Shoot"}}},
      {"the first transition listed wins",
       {{[](Animator& a) {
           a.SetFloat("Speed", 1);
           a.SetBool("Fire", true);
         },
         1, "Shoot"}}},
      {"still firing, a walking speed is not enough to leave",
       {{fire(true), 1, "Shoot"}, {speed(2.0f), 30, "Shoot"}}},
      {"a hit from any state plays out",
       {{speed(1.0f), 1, "Walk"}, {trigger("Hit"), 1, "Hit"}, {none, 28, "Hit"}}},
      {"a hit ends at its exit time, then speed takes over",
       {{speed(1.0f), 1, "Walk"}, {trigger("Hit"), 1, "Hit"}, {none, 30, "Idle"}, {none, 1, "Walk"}}},
      {"equality and an exit time past one round",
       {{trigger("Wave"), 1, "Wave"}, {mood(3.0f), 59, "Wave"}, {none, 2, "Idle"}}},
      {"an unequal value keeps it", {{trigger("Wave"), 1, "Wave"}, {mood(2.5f), 90, "Wave"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A world for each row, so that parameters and state left by one row cannot decide the next.
    World world;
    Animator* a = world.CreateObject("Guard")->AddComponent<Animator>();
    const Json j = Json::parse(kMachine);
    Archive ar = Archive::Reader(j, nullptr, "transitions test");
    a->Reflect(ar);
    world.Step();  // start: Idle
    int step = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++step));
      s.set(*a);
      world.StepFrames(s.frames);
      EXPECT_EQ(a->currentStateName(), s.state);
    }
  }
}

// Follows one machine through two hits and then a shot, so each frame count below depends on where
// the steps before it left off.
TEST_F(Transitions, ATriggerIsClearedByTheTransitionItFiresAndKeptUntilOneDoes) {
  w.Step();
  anim->SetTrigger("Hit");
  EXPECT_TRUE(anim->GetBool("Hit"));
  w.Step();
  EXPECT_TRUE(anim->IsInState("Hit"));
  EXPECT_FALSE(anim->GetBool("Hit")) << "the hit was not consumed";
  // Code that keeps the parameter's hash sets the same trigger.
  anim->ResetTrigger(Animator::StringToHash("Hit"));
  // Cleared and set by hash, then read by name: both lead to one parameter.
  anim->SetTrigger(Animator::StringToHash("Hit"));
  EXPECT_TRUE(anim->GetBool("Hit"));
  // Into the state already playing, any-state transitions are not taken: the trigger waits, and fires
  // once the hit has returned to idle.
  anim->SetTrigger("Hit");
  // The first hit is 20 frames old here and its trigger still waits. Of the 12 frames that follow,
  // the 10th returns to idle, the 11th takes the trigger into a second hit and the 12th is one
  // frame into it.
  w.StepFrames(20);
  EXPECT_TRUE(anim->GetBool("Hit"));
  w.StepFrames(12);  // the hit ends at 30 frames; idle takes the waiting trigger in its first frame
  EXPECT_TRUE(anim->IsInState("Hit"));
  EXPECT_FALSE(anim->GetBool("Hit"));
  // A bool condition does not consume its parameter.
  // The hit entered one frame ago ends 29 frames on; firing then shoots in idle's first frame.
  anim->SetBool("Fire", true);
  // 1 + 29 makes the hit's 30 frames. Fire is already true, yet the frame that ends the hit stops
  // at idle; the shot needs one more.
  w.StepFrames(29);
  EXPECT_TRUE(anim->IsInState("Idle"));
  w.Step();
  EXPECT_TRUE(anim->IsInState("Shoot"));
  EXPECT_TRUE(anim->GetBool("Fire"));
}

// Each row is a machine that Reflect has to refuse with a ContentError, and a fragment its message
// has to contain.
TEST_F(Transitions, ATransitionToNoStateOrWithNothingToWaitForIsAContentError) {
  struct Case {
    const char* json;
    const char* cause;
  };
  // The rows about unknown states and the negative duration carry an exit time, so that the rule
  // asking for a condition or an exit time is not what refuses them.
  const Case cases[] = {
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]})",
       "'B', which is no state"},
      {R"({"states": [{"name": "A"}], "anyStateTransitions": [{"to": "C", "hasExitTime": true}]})",
       "'C', which is no state"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs a condition or an exit time"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "hasExitTime": true, "duration": -1}]}]})",
       "must not be below 0"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"mode": 9, "parameter": "x"}]}]}]})",
       "mode"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"mode": 0}]}]}]})",
       "names no parameter"},
      {R"({"states": [{"name": "A", "clip": "walk"}]})", "but no model is named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Stays empty when nothing is thrown, and then the search for the cause fails the row.
    std::string error;
    try {
      World world;
      Animator* fresh = world.CreateObject("Guard")->AddComponent<Animator>();
      const Json j = Json::parse(c.json);
      Archive ar = Archive::Reader(j, nullptr, "transitions test");
      fresh->Reflect(ar);
    } catch (const ContentError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
}

// Two clips on one bone: "Low" holds it at y = 0 turned 0 degrees, "High" at y = 2 turned 90 degrees
// about z. A fade of 0.25 s (15 frames) moves the bone linearly and turns it spherically between them.
TEST_F(Transitions, ACrossFadeBlendsThePosesByItsWeight) {
  Object* figure = w.CreateObject("Figure");
  Object* bone = w.CreateObject("Bone", figure);
  auto* model = MeshAsset::Create(MakeBox(), "Model");
  // Builds a clip of 1 s whose two keys are equal, so the pose is the same at any time in it. The
  // bone's position and turn then depend on the fade's weight alone, not on how far either clip
  // has played.
  auto hold = [](const char* name, glm::vec3 at, float degrees) {
    AnimationClip c{name, 1.0f, {}};
    c.channels.push_back({"Bone",
                          ClipProperty::Translation,
                          ClipInterpolation::Linear,
                          {0, 1},
                          {glm::vec4(at, 0), glm::vec4(at, 0)}});
    // Keys are stored as four-component vectors for both properties, so the rotation is converted
    // and the translation above is padded with a 0.
    const glm::vec4 q = FromQuat(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    c.channels.push_back({"Bone", ClipProperty::Rotation, ClipInterpolation::Linear, {0, 1}, {q, q}});
    return c;
  };
  model->SetClips({hold("low", {0, 0, 0}, 0), hold("high", {0, 2, 0}, 90)});
  auto* a = figure->AddComponent<Animator>();
  // Set before Reflect, because a state that names a clip while no model is named is refused as a
  // content error.
  a->model = model;
  const char* machine = R"({
    "defaultState": "Low",
    "states": [
      {"name": "Low", "clip": "low", "loop": true, "transitions": [
        {"to": "High", "duration": 0.25, "conditions": [{"mode": 0, "parameter": "Up"}]}]},
      {"name": "High", "clip": "high", "loop": true}]})";
  const Json j = Json::parse(machine);
  Archive ar = Archive::Reader(j, nullptr, "fade test");
  a->Reflect(ar);
  w.Step();
  EXPECT_EQ(bone->transform().localPosition, glm::vec3(0));
  a->SetBool("Up", true);
  // The target counts as the current state from the first frame of the fade, although the bone
  // still holds the old pose.
  w.Step();  // the fade starts: weight 0
  EXPECT_TRUE(a->IsInState("High"));
  EXPECT_TRUE(a->IsInTransition());
  struct Case {
    int frames;  // into the fade
    float weight;
  };
  // The weight is the frames divided by 15: 6 frames give 0.4, which puts the bone at y = 0.8 and
  // turns it by 36 degrees. 14 frames are the last ones before the fade ends.
  const Case cases[] = {{0, 0.0f}, {3, 0.2f}, {6, 0.4f}, {12, 0.8f}, {14, 14.0f / 15.0f}};
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames into the fade");
    // The rows count from the start of the fade, so only the difference is stepped: 0, 3, 3, 6 and
    // 2 frames.
    w.StepFrames(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(a->transitionWeight(), c.weight, 1e-4f);
    EXPECT_NEAR(bone->transform().localPosition.y, 2.0f * c.weight, 1e-4f);
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f * c.weight), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means the two turns are equal.
    EXPECT_NEAR(std::abs(glm::dot(bone->transform().localRotation, expected)), 1.0f, 1e-5f);
  }
  w.Step();  // the 15th frame ends it
  EXPECT_FALSE(a->IsInTransition());
  // Outside a fade the weight reads 1, the full pose of the current state.
  EXPECT_EQ(a->transitionWeight(), 1.0f);
  EXPECT_NEAR(bone->transform().localPosition.y, 2.0f, 1e-5f);
}

// Joints are looked up by name below the animator's object at any depth: the head hangs under a
// neck that the map does not mention.
TEST_F(Transitions, HumanoidBonesAreFoundByTheirJointNames) {
  Object* hips = w.CreateObject("mixamo_hips", &anim->object());
  Object* spine = w.CreateObject("spine_01", hips);
  Object* head = w.CreateObject("head_top", w.CreateObject("neck", spine));
  const char* map = R"({"humanBones": [{"bone": 0, "joint": "mixamo_hips"}, {"bone": 7, "joint": "spine_01"},
                                       {"bone": 10, "joint": "head_top"}, {"bone": 17, "joint": "gone"}]})";
  // A second read into the animator that already holds the machine; it brings only the bone map.
  // The joint "gone" is in the map but not in the tree, which gives null on lookup and no error on
  // reading.
  Read(map);
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::Hips), &hips->transform());
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::Spine), &spine->transform());
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::Head), &head->transform());
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::LeftHand), nullptr) << "mapped to a joint that is not there";
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::Chest), nullptr) << "not mapped";
  // No frame runs after Destroy, so the lookup has to stop returning the joint at once, not at the
  // end of a frame.
  w.Destroy(head);
  EXPECT_EQ(anim->GetBoneTransform(HumanoidBone::Head), nullptr);
}

}  // namespace
}  // namespace engine
