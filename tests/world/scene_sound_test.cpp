// The scene's sound and show behaviours: a sound effect, the two background music players and their
// timing, the background switch that follows the setting, and the animation relay.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "common/temp_dir.h"
#include "common/test_paths.h"
#include "engine/animation/animator.h"
#include "engine/animation/register.h"
#include "engine/audio/null_device.h"
#include "engine/audio/system.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingManager.h"
#include "world/behaviours/AnimationAction.h"
#include "world/behaviours/Register.h"
#include "world/sound/BackgroundMusicPlayer.h"
#include "world/sound/Register.h"
#include "world/sound/Sounder.h"
#include "world/view/BackgroundController.h"
#include "world/view/Register.h"

namespace {

using engine::AudioClipAsset;

// Runs the sound, background and animation behaviours in a headless world and checks what they
// left behind: entries in the null audio device, players in the audio component, or active flags
// and animator states. The sound fixture holds the world, device and audio component; the
// background fixture extends it with a temporary save folder, while the animation relay has its
// own fixture without audio. Tests add a behaviour, set its fields, step the world so that its
// start and its waits run, then read the state back. Fields have to be set before the behaviour
// reads them, either while its object is inactive or before the first step.
class SceneSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterWorldSoundTypes();
    RegisterViewTypes();
    RegisterBehaviourTypes();
    // Game time per frame is fixed too, so frame counts convert to seconds: 120 frames are 120 *
    // 0.02 = 2.4 s.
    world.fixedFrameDelta = 0.02;  // one physics step a frame, from the second frame on
    world.CreateScene("Level");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    // The cast gives null for any other device type; the tests need the null device because its
    // played() list is their record of one-shot sounds.
    device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioSystem::Install(nullptr).device());
    audio = world.CreateObject("Audio")->AddComponent<AudioComponent>();
  }
  // Takes a bare music name; sounds outside audio/music, such as Click, are loaded by their full
  // path instead.
  AudioClipAsset* Clip(const std::string& name) {
    return engine::Assets::Get().Load<AudioClipAsset>("audio/music/" + name);
  }
  // A clip that has no player counts as not playing, so false covers both music that was never
  // started and music that was stopped.
  bool Playing(const std::string& name) {
    engine::AudioSource* p = audio->MusicPlayer(Clip(name));
    return p && p->isPlaying();
  }

  engine::World world;
  // Borrowed pointers: the component belongs to the world's "Audio" object, and the fixture frees
  // neither.
  engine::NullAudioDevice* device = nullptr;
  AudioComponent* audio = nullptr;
};

TEST_F(SceneSoundTest, ASounderPlaysOnCreationOnlyWhenAskedAndAtFullVolume) {
  AudioClipAsset* click = engine::Assets::Get().Load<AudioClipAsset>("audio/sound/Click");
  for (bool onAwake : {false, true}) {
    SCOPED_TRACE(onAwake);
    device->ClearPlayed();
    engine::Object* o = world.CreateObject("Bell");
    // Inactive while it is filled in, so the creation hook runs at SetActive(true) and finds clip
    // and playOnAwake already set.
    o->SetActive(false);
    auto* s = o->AddComponent<Sounder>();
    s->clip = engine::Ref<AudioClipAsset>(click);
    s->playOnAwake = onAwake;
    o->SetActive(true);
    ASSERT_EQ(device->played().size(), onAwake ? 1u : 0u);
    s->PlaySound(click);
    s->PlaySound(nullptr);  // nothing, and no harm
    // The null clip adds no entry: one explicit sound, plus the one on creation when onAwake is
    // true, gives 2 or 1.
    ASSERT_EQ(device->played().size(), onAwake ? 2u : 1u);
    EXPECT_EQ(device->played().back().clip, click->name);
    EXPECT_TRUE(device->played().back().oneShot);
    // The gain equals the listener's volume alone, so the sounder contributes a factor of one.
    EXPECT_FLOAT_EQ(device->played().back().gain, engine::ListenerVolume());
  }
}

TEST_F(SceneSoundTest, TheMusicPlayerSilencesAllMusicAtTheEndOfTheFirstFrameThenFadesItsOwnIn) {
  // Music left over from before, at full volume, gives the new player something to silence.
  audio->PlayMusic(Clip("MainMenu"), 1, true);
  world.Step();
  auto* player = world.CreateObject("Music")->AddComponent<BackgroundMusicPlayer>();
  // Set before the first step, since the component reads its music only once the world runs it.
  player->music = engine::Ref<AudioClipAsset>(Clip("Game"));
  world.Step();  // its first frame: the stop comes at the end of it
  EXPECT_FALSE(Playing("MainMenu"));
  // Its own clip has not been asked for yet: the stop and the start fall in different frames, so
  // the stop can't silence the new music.
  EXPECT_FALSE(Playing("Game"));
  world.Step();  // the physics step, then the end of this frame
  ASSERT_TRUE(Playing("Game"));
  engine::AudioSource* game = audio->MusicPlayer(Clip("Game"));
  // The target volume is 0.15, so a lower value here proves a fade is under way and not a start at
  // full level.
  EXPECT_LT(game->volume(), 0.15f);  // fading in from silence
  // 2.4 s of game time, enough for the fade to reach its target exactly.
  world.StepFrames(120);
  EXPECT_FLOAT_EQ(game->volume(), 0.15f);
  EXPECT_FALSE(Playing("MainMenu"));
}

TEST_F(SceneSoundTest, TheMusicPlayerWaitsForAPhysicsStepSoAPausedGameHoldsIt) {
  auto* player = world.CreateObject("Music")->AddComponent<BackgroundMusicPlayer>();
  player->music = engine::Ref<AudioClipAsset>(Clip("Game"));
  world.Step();
  // The first frame has run and the player is now waiting. With a time scale of 0 no physics step
  // comes, so 30 frames pass without releasing it.
  world.time.timeScale = 0;
  world.StepFrames(30);
  EXPECT_FALSE(Playing("Game"));
  world.time.timeScale = 1;
  // The same player carries on once time runs again; nothing has to restart it.
  world.StepFrames(2);
  EXPECT_TRUE(Playing("Game"));
}

TEST_F(SceneSoundTest, TheSameMusicAsThePreviousSceneStartsAgainAfterTheStop) {
  // The same clip is already playing, so the stop hits the very music the new player is about to
  // ask for.
  audio->PlayMusic(Clip("Game"), 0.15f, true);
  world.Step();
  auto* player = world.CreateObject("Music")->AddComponent<BackgroundMusicPlayer>();
  player->music = engine::Ref<AudioClipAsset>(Clip("Game"));
  // One frame for the stop, one for the start and one to spare.
  world.StepFrames(3);
  EXPECT_TRUE(Playing("Game"));
}

TEST_F(SceneSoundTest, TheRandomPlayerLeavesTheMusicToTheCrossFadeAndPicksOneOfItsClips) {
  audio->PlayMusic(Clip("MainMenu"), 1, true);
  world.Step();
  // A fixed seed makes the pick repeatable, though the check below accepts either clip.
  engine::Random::Get().Seed(7);
  auto* player = world.CreateObject("Music")->AddComponent<RandomBackgroundMusicPlayer>();
  player->musicClips = {engine::Ref<AudioClipAsset>(Clip("Game")),
                        engine::Ref<AudioClipAsset>(Clip("Ending"))};
  world.Step();
  EXPECT_TRUE(Playing("MainMenu"));  // no stop of its own
  world.Step();
  // Two flags differ only when one is true and the other false, so neither "both" nor "none"
  // passes.
  EXPECT_NE(Playing("Game"), Playing("Ending"));                           // exactly one of them
  // It began at volume 1, so any lower value shows that the cross fade has taken hold of it.
  EXPECT_EQ(audio->MusicPlayer(Clip("MainMenu"))->volume() < 1.0f, true);  // fading out

  // An empty list plays nothing.
  auto* none = world.CreateObject("None")->AddComponent<RandomBackgroundMusicPlayer>();
  (void)none;
  // Compares the number of music entries before and after, so an entry added for a missing clip
  // would show.
  const size_t before = audio->Musics.size();
  world.StepFrames(3);
  EXPECT_EQ(audio->Musics.size(), before);
}

TEST_F(SceneSoundTest, TheRandomPlayerChoosesEveryClipOverManyScenes) {
  std::vector<engine::Ref<AudioClipAsset>> clips = {engine::Ref<AudioClipAsset>(Clip("Game")),
                                                    engine::Ref<AudioClipAsset>(Clip("Ending")),
                                                    engine::Ref<AudioClipAsset>(Clip("MainMenu"))};
  std::set<std::string> heard;
  // With an even pick among three clips, the chance that 30 rounds miss one of them is about 3 *
  // (2/3)^30, or 0.0016 percent.
  for (int i = 0; i < 30; ++i) {
    auto* player = world.CreateObject("Music")->AddComponent<RandomBackgroundMusicPlayer>();
    player->musicClips = clips;
    world.StepFrames(3);
    // lastPlayedClip may be null, and then the round adds nothing to the set.
    if (auto* last = audio->lastPlayedClip.get()) heard.insert(last->name);
    // Each round gets a new player, as a new scene would, because a player makes its choice once.
    world.Destroy(&player->object());
  }
  EXPECT_EQ(heard.size(), 3u);
}

// The background switch, with the framework's save store and bus around it.
class BackgroundTest : public SceneSoundTest {
 protected:
  void SetUp() override {
    SceneSoundTest::SetUp();
    // Set before a test adds its SaveComponent, so saves go to the temporary folder and not to a
    // real one.
    SaveComponent::SetSaveFolder(saves.path());
  }
  // The controller sits on an object of its own: hiding the background must not switch off the
  // controller that has to show it again.
  BackgroundController* MakeController(engine::Object* background) {
    engine::Object* o = world.CreateObject("Backdrop");
    auto* c = o->AddComponent<BackgroundController>();
    c->background = engine::Ref<engine::Object>(background);
    return c;
  }
  test_files::TempDir saves;
};

TEST_F(BackgroundTest, HiddenAtStartWithTheSettingOffAndShownAtOnceWhenTheSettingTurnsOn) {
  world.CreateObject("Save")->AddComponent<SaveComponent>();
  EventComponent* bus = world.CreateObject("Event")->AddComponent<EventComponent>();
  // Written before the first step, because the controller applies the setting when it starts.
  SettingManager::Instance()->setting.useBackground = false;
  engine::Object* sky = world.CreateObject("Sky");
  BackgroundController* c = MakeController(sky);
  world.Step();
  EXPECT_FALSE(sky->activeSelf());
  // No step between firing and checking: the handler runs inside Fire.
  bus->Fire(UseBackgroundSettingChangedEventArgs(true));
  EXPECT_TRUE(sky->activeSelf());
  bus->Fire(UseBackgroundSettingChangedEventArgs(false));
  EXPECT_FALSE(sky->activeSelf());
  // Gone, it hears nothing more.
  world.Destroy(&c->object());
  // Destroy takes effect during a step, so the subscription is gone only after this one.
  world.Step();
  // The sky is hidden at this point, so a controller still listening would be caught showing it.
  bus->Fire(UseBackgroundSettingChangedEventArgs(true));
  EXPECT_FALSE(sky->activeSelf());
}

TEST_F(BackgroundTest, ShownAtStartWithTheSettingOn) {
  world.CreateObject("Save")->AddComponent<SaveComponent>();
  world.CreateObject("Event")->AddComponent<EventComponent>();
  SettingManager::Instance()->setting.useBackground = true;
  engine::Object* sky = world.CreateObject("Sky");
  // Hidden first, so the check can pass only if the controller itself shows it.
  sky->SetActive(false);
  MakeController(sky);
  world.Step();
  EXPECT_TRUE(sky->activeSelf());
}

TEST_F(BackgroundTest, WithoutASaveStoreTheControllerTurnsItselfOffAndLeavesTheBackgroundAlone) {
  EventComponent* bus = world.CreateObject("Event")->AddComponent<EventComponent>();
  // Off on purpose: a controller that did act would hide the sky, both at start and on the event
  // below.
  SettingManager::Instance()->setting.useBackground = false;
  engine::Object* sky = world.CreateObject("Sky");
  BackgroundController* c = MakeController(sky);
  world.Step();
  // The whole object goes inactive, not just the component.
  EXPECT_FALSE(c->object().activeSelf());
  EXPECT_TRUE(sky->activeSelf());  // no live controller to act on
  bus->Fire(UseBackgroundSettingChangedEventArgs(false));
  EXPECT_TRUE(sky->activeSelf());
}

// The animation relay.
class AnimationRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterAnimationTypes();
    RegisterBehaviourTypes();
    world.CreateScene("Level");
    action = std::make_unique<AnimationAction>();
  }
  engine::Animator* MakeAnimated(const char* name) {
    engine::Object* o = world.CreateObject(name);
    auto* animator = o->AddComponent<engine::Animator>();
    // Both states have length 1 and differ only in name, which is what the relay passes on.
    for (const char* state : {"Open", "Closed"}) {
      engine::AnimState s;
      s.name = state;
      s.length = 1;
      animator->states.push_back(s);
    }
    return animator;
  }
  AnimationActionReceiver* MakeReceiver(engine::Object* on, engine::Animator* animator) {
    // Adding the component to an active object would run its creation hook before action is set,
    // leaving it nothing to subscribe to. An animator on the same object goes through the same off
    // and on.
    on->SetActive(false);
    auto* r = on->AddComponent<AnimationActionReceiver>();
    r->_animator = engine::Ref<engine::Animator>(animator);
    r->action = engine::Ref<AnimationAction>(action.get());
    on->SetActive(true);  // created: subscribes
    return r;
  }
  engine::World world;
  std::unique_ptr<AnimationAction> action;
};

TEST_F(AnimationRelayTest, EveryReceiverPlaysTheNamedStateAndAGoneOneNoLongerListens) {
  engine::Animator* door = MakeAnimated("Door");
  engine::Animator* lid = MakeAnimated("Lid");
  MakeReceiver(&door->object(), door);
  AnimationActionReceiver* lidReceiver = MakeReceiver(&lid->object(), lid);
  // A receiver without a player does nothing.
  MakeReceiver(world.CreateObject("Bare"), nullptr);
  // The bare receiver counts as well: it subscribes without an animator and ignores the call.
  EXPECT_EQ(action->AnimationPlayEvent.size(), 3u);
  action->Play("Open");
  EXPECT_TRUE(door->IsInState("Open"));
  EXPECT_TRUE(lid->IsInState("Open"));
  // Removes only the receiver component, so the lid and its animator live on and can show that
  // nothing reaches them.
  world.Destroy(lidReceiver);
  world.Step();
  EXPECT_EQ(action->AnimationPlayEvent.size(), 2u);
  action->Play("Closed");
  EXPECT_TRUE(door->IsInState("Closed"));
  // Still in the state from the first Play, while the door moved on to Closed.
  EXPECT_TRUE(lid->IsInState("Open"));
}

}  // namespace
