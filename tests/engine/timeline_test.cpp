// The timeline director: an asset's tracks played on the objects of the director's scene over scaled time.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/null_device.h"
#include "engine/audio/system.h"
#include "engine/audio/tone.h"
#include "engine/core/log.h"
#include "engine/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/timeline/timeline_director.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/temp_dir.h"

using namespace engine;

namespace {

// Counts the signals its reactions pass on.
class SignalCounter final : public Behaviour {
  ENGINE_TYPE(SignalCounter, Behaviour)
 public:
  int hits = 0;
  Ref<TimelineDirector> stops;  // when set, a hit stops it
  // Reached by its registered name through a BoundCall. The count goes up before Stop, so a hit
  // that stops the director is itself counted; with `stops` unset it only counts.
  void Hit() {
    ++hits;
    if (TimelineDirector* d = stops.get()) d->Stop();
  }
};

// Three seconds: the camera rises over the first second, the lamp is on from about 1 s to 2 s, a beep at
// about 0.5 s and a "Mask" signal at about 2 s (times between frames, so each falls in one frame).
const char* kIntro = R"({
  "name": "Intro", "duration": 3,
  "animationTracks": [
    {"path": "Rig/Camera", "component": "Transform", "field": "localPosition",
     "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 2, 4]}]}],
  "activationTracks": [{"path": "Lamp", "intervals": [{"start": 0.99, "end": 1.99}]}],
  "audioTracks": [{"path": "Speaker", "sounds": [{"time": 0.49, "volume": 0.5}]}],
  "signalTracks": [{"signals": [{"time": 1.995, "signal": "Mask"}, {"time": 1.995, "signal": "Other"}]}]
})";

// Builds the small scene that `kIntro` addresses by path (Rig/Camera, Lamp, Speaker) along with a
// director and a counter on one object. The tests play an asset, step the world at 60 frames a
// second, and then read the objects, the null audio device's list of played sounds and the
// counter's hits.
struct TimelineTest : ::testing::Test {
  World world;
  test_files::TempDir dir;
  AudioClipAsset beep;
  TimelineAsset intro;
  NullAudioDevice* device = nullptr;
  TimelineDirector* director = nullptr;
  SignalCounter* counter = nullptr;
  Object* camera = nullptr;
  Object* lamp = nullptr;

  void SetUp() override {
    RegisterEngineTypes();
    Types::Register<SignalCounter>();
    // Has to come before React, which looks "Hit" up in the type's methods.
    Types::Method<SignalCounter>("Hit", &SignalCounter::Hit);
    world.SetActiveScene(world.CreateScene("Level"));
    // The cast checks that installing with no device gave the null one, whose played() list the
    // tests read; any other device ends the set-up at the next line.
    device = dynamic_cast<NullAudioDevice*>(&AudioSystem::Install(nullptr).device());
    ASSERT_NE(device, nullptr);
    const std::string file = (dir / "Beep.wav").string();
    Tone tone;
    // This length matters later: it is what a sound adds to its start time in the duration test.
    tone.seconds = 0.25;
    ASSERT_TRUE(WriteToneWav(file, tone));
    beep.name = "Beep";
    beep.clip = AudioClip::Load(file);

    // The inner call runs first and makes the parent, which is why the track's path is
    // "Rig/Camera".
    camera = world.CreateObject("Camera", world.CreateObject("Rig"));
    lamp = world.CreateObject("Lamp");
    world.CreateObject("Speaker")->AddComponent<AudioSource>();
    Object* d = world.CreateObject("Director");
    director = d->AddComponent<TimelineDirector>();
    counter = d->AddComponent<SignalCounter>();
    // Only "Mask" gets a reaction here. The "Other" signal of `kIntro` goes unanswered unless a
    // test adds one for it.
    director->signalReactions.push_back({"Mask", React()});

    Read(intro, kIntro);
    // The JSON gives the sound a time and a volume but no clip, so the clip is set by hand, and
    // only after Read has created the list entry.
    intro.audioTracks[0].sounds[0].clip = Ref<AudioClipAsset>(&beep);
  }

  // Makes an event with one call, to Hit on the shared counter, so several reactions add to the
  // same `hits`. It needs `counter` to exist already.
  BoundEvent React() {
    BoundEvent e;
    BoundCall call;
    call.target = Ref<Entity>(counter);
    call.method = "Hit";
    call.info = counter->Type().FindMethod("Hit");
    e.calls.push_back(call);
    return e;
  }

  // Fills the asset in place through the same Reflect method it describes its fields with; `j`
  // stays alive for as long as the archive reads from it.
  static void Read(TimelineAsset& asset, const char* json) {
    const Json j = Json::parse(json);
    Archive a = Archive::Reader(j, nullptr, "timeline test");
    asset.Reflect(a);
  }
};

TEST_F(TimelineTest, TracksMoveSwitchSoundAndSignalAtTheirTimes) {
  director->Play(&intro);
  EXPECT_TRUE(director->isPlaying());
  EXPECT_EQ(director->currentAsset(), &intro);
  EXPECT_EQ(director->duration(), 3.0);
  struct Step {
    int frames;  // more frames, 60 a second
    glm::vec3 camera;
    bool lampOn;
    size_t sounds;
    int signals;
  };
  // The frames add up to 0, 29, 30, 60, 119, 120 and 220. The sound at 0.49 s falls at 29.4 frames
  // and so plays in frame 30; the lamp goes on at 59.4 and off at 119.4, seen in frames 60 and
  // 120; the signal at 119.7 also lands in frame 120. The first row steps no frame at all: Play
  // itself applies the state at time 0.
  const Step steps[] = {
      {0, {0, 1, 0}, false, 0, 0},    {29, {0, 29 / 60.f + 1, 4 * 29 / 60.f}, false, 0, 0},
      {1, {0, 1.5f, 2}, false, 1, 0}, {30, {0, 2, 4}, true, 1, 0},
      {59, {0, 2, 4}, true, 1, 0},    {1, {0, 2, 4}, false, 1, 1},
      {100, {0, 2, 4}, false, 1, 1},
  };
  int at = 0;
  for (const Step& s : steps) {
    world.StepFrames(s.frames);
    at += s.frames;
    SCOPED_TRACE("frame " + std::to_string(at));
    const glm::vec3 p = camera->transform().localPosition;
    // At frame 29 the camera is 29/60 of the way between its keys: y = 1.483 and z = 1.933. After
    // the last key, at 1 s, it stays at (0, 2, 4).
    EXPECT_NEAR(p.y, s.camera.y, 1e-4);
    EXPECT_NEAR(p.z, s.camera.z, 1e-4);
    EXPECT_EQ(lamp->activeSelf(), s.lampOn);
    EXPECT_EQ(device->played().size(), s.sounds);
    EXPECT_EQ(counter->hits, s.signals);
  }
  ASSERT_EQ(device->played().size(), 1u);
  EXPECT_EQ(device->played()[0].clip, "Beep");
  EXPECT_TRUE(device->played()[0].oneShot);
  EXPECT_NEAR(device->played()[0].gain, 0.5f, 1e-6);
  EXPECT_FALSE(director->isPlaying());  // past its end, with no wrap
}

TEST_F(TimelineTest, APausedGameHoldsItAndAStoppedOneGoesNoFurther) {
  director->Play(&intro);
  world.StepFrames(30);
  world.time.timeScale = 0;
  // Ten seconds of frames with a time scale of 0 leave the timeline at 0.5 s, where the first 30
  // frames had brought it.
  world.StepFrames(600);
  EXPECT_NEAR(director->time(), 0.5, 1e-4);
  EXPECT_NEAR(camera->transform().localPosition.z, 2, 1e-3);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_FALSE(lamp->activeSelf());
  world.time.timeScale = 1;
  // 30 + 90 frames make 2 s of scaled time, just past the signal at 1.995 s.
  world.StepFrames(90);  // 2 s
  EXPECT_EQ(counter->hits, 1);

  // The first play was at 2 s of 3 and had not ended; playing again starts from 0.
  director->Play(&intro);
  world.StepFrames(30);
  director->Stop();
  EXPECT_FALSE(director->isPlaying());
  // Stop sets the time back to 0 but leaves the objects where the last frame put them, as the
  // camera shows below.
  EXPECT_EQ(director->time(), 0.0);
  const glm::vec3 held = camera->transform().localPosition;
  world.StepFrames(300);
  EXPECT_EQ(camera->transform().localPosition, held);
  EXPECT_EQ(counter->hits, 1);
  // One beep from each play: the second was stopped at frame 30, the frame its beep falls in, and
  // before its signal, so `hits` is still 1.
  EXPECT_EQ(device->played().size(), 2u);
}

TEST_F(TimelineTest, TheWrapModeDecidesWhatFollowsTheEnd) {
  struct Case {
    TimelineWrapMode mode;
    bool playing;
    double time;
    int signals;  // a signal at 0.4 s, after 3.5 s of a 3 s timeline
    float cameraZ;
  };
  // 210 frames are 3.5 s. Hold stays at 3 s and still counts as playing. Loop has wrapped to 0.5
  // s, so it has passed the signal twice (0.4 s and 3.4 s) and the camera is at z = 4 * 0.5 = 2.
  // None has ended with its time back at 0, while the camera keeps its last pose.
  const Case cases[] = {{TimelineWrapMode::Hold, true, 3.0, 1, 4},
                        {TimelineWrapMode::Loop, true, 0.5, 2, 2},
                        {TimelineWrapMode::None, false, 0.0, 1, 4}};
  intro.signalTracks[0].signals = {{0.4f, "Mask"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // One counter serves all three cases, so it starts from zero in each.
    counter->hits = 0;
    director->wrapMode = c.mode;
    director->Play(&intro);
    world.StepFrames(210);
    EXPECT_EQ(director->isPlaying(), c.playing);
    EXPECT_NEAR(director->time(), c.time, 1e-3);
    EXPECT_EQ(counter->hits, c.signals);
    EXPECT_NEAR(camera->transform().localPosition.z, c.cameraZ, 1e-3);
  }
}

TEST_F(TimelineTest, WithoutASetLengthItLastsUntilTheLastThingOnAnyTrack) {
  struct Case {
    const char* json;
    double duration;
  };
  // A set length wins even when a signal lies beyond it (7 against 9). Otherwise the latest time
  // counts, whatever its place in the list: 4 comes before 1 in the signal case. An asset without
  // tracks lasts 0.
  const Case cases[] = {
      {R"({"duration": 7, "signalTracks": [{"signals": [{"time": 9, "signal": "x"}]}]})", 7},
      {R"({"animationTracks": [{"path": "Lamp", "component": "Object", "field": "active",
            "keys": [{"time": 0, "value": [1]}, {"time": 1.5, "value": [0]}]}]})",
       1.5},
      {R"({"activationTracks": [{"path": "Lamp", "intervals": [{"start": 0, "end": 2.5}]}]})", 2.5},
      {R"({"signalTracks": [{"signals": [{"time": 4, "signal": "x"}, {"time": 1, "signal": "y"}]}]})", 4},
      {R"({})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    TimelineAsset asset;
    Read(asset, c.json);
    EXPECT_DOUBLE_EQ(asset.Duration(), c.duration);
  }
  // A sound counts to its end: a beep of 0.25 s at 0.5 s.
  TimelineAsset sounds;
  Read(sounds, R"({"audioTracks": [{"path": "Speaker", "sounds": [{"time": 0.5}]}]})");
  sounds.audioTracks[0].sounds[0].clip = Ref<AudioClipAsset>(&beep);
  EXPECT_NEAR(sounds.Duration(), 0.75, 1e-6);
}

TEST_F(TimelineTest, AReactionThatStopsTheTimelineEndsWhatThatFrameWouldStillHaveDone) {
  counter->stops = Ref<TimelineDirector>(director);
  // With a reaction for both signals, which share the time 1.995 s, one frame would bring two hits
  // if the first did not stop the director.
  director->signalReactions.push_back({"Other", React()});
  director->Play(&intro);
  world.StepFrames(200);
  EXPECT_EQ(counter->hits, 1);  // "Mask" stopped it before "Other"
  EXPECT_FALSE(director->isPlaying());
}

TEST_F(TimelineTest, WhatItCannotFindIsLoggedAndTheRestPlays) {
  TimelineAsset broken;
  // Lamp exists, but at the top of the scene, so "Rig/Lamp" finds nothing: the whole path has to
  // match, not just the last name. The last track does find Lamp, which has no AudioSource.
  Read(broken, R"({"duration": 1,
    "animationTracks": [{"path": "Nowhere", "component": "Transform", "field": "localScale",
                         "keys": [{"time": 0, "value": [1, 1, 1]}]},
                        {"path": "Rig/Camera", "component": "Transform", "field": "localScale",
                         "keys": [{"time": 0, "value": [2, 2, 2]}]}],
    "activationTracks": [{"path": "Rig/Lamp", "intervals": []}],
    "audioTracks": [{"path": "Lamp", "sounds": []}]})");
  LogCapture log;
  director->Play(&broken);
  EXPECT_TRUE(log.Contains("no object 'Nowhere'"));
  EXPECT_TRUE(log.Contains("no object 'Rig/Lamp'"));
  EXPECT_TRUE(log.Contains("'Lamp' has no AudioSource"));
  // Exactly one line for each of the three problems, so the good camera track logs nothing. All of
  // them come from Play, before any frame.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(camera->transform().localScale, glm::vec3(2));
  TimelineDirector* empty = world.CreateObject("Empty")->AddComponent<TimelineDirector>();
  // With no asset given or set, Play starts nothing.
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
}

// The interface's fields too: a panel fading in while it slides up, and a sprite's frames held key to key.
TEST_F(TimelineTest, InterfaceFieldsAndSpriteFramesFollowTheirKeys) {
  Object* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Object* panel = world.CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<RectTransform>();
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* sprite = world.CreateObject("Flag")->AddComponent<SpriteRenderer>();
  TimelineAsset fade;
  Read(fade, R"({"duration": 1, "animationTracks": [
    {"path": "Canvas/Panel", "component": "CanvasGroup", "field": "alpha",
     "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [1]}]},
    {"path": "Canvas/Panel", "component": "RectTransform", "field": "anchoredPosition",
     "keys": [{"time": 0, "value": [0, -100]}, {"time": 1, "value": [0, 0]}]},
    {"path": "Flag", "component": "SpriteRenderer", "field": "frame",
     "keys": [{"time": 0, "value": [0]}, {"time": 0.5, "value": [3]}]}]})");
  director->Play(&fade);
  world.StepFrames(15);  // a quarter of a second
  // A quarter of the way between keys: alpha is 0.25 and the panel is at -100 + 25 = -75. The
  // frame, halfway to its key at 0.5 s, would be 1.5 if it were blended.
  EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
  EXPECT_NEAR(rect->anchoredPosition().y, -75.0f, 1e-3);
  EXPECT_EQ(sprite->frame, 0) << "held, not blended, until the next key";
  // Frame 60 is the timeline's end at 1 s, and the last keys are still applied there.
  world.StepFrames(45);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
  EXPECT_NEAR(rect->anchoredPosition().y, 0.0f, 1e-3);
  EXPECT_EQ(sprite->frame, 3);
}

}  // namespace
