// The play procedure's running flag, its pause controls and the pause watch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/audio/tone.h"
#include "flow/procedure_test_util.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameManager.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"

namespace {

namespace fs = std::filesystem;

// Real components run here over a loose folder with one tone in it. The machine launches no
// procedure, so a test that needs play calls EnterPlay, then drives `logic`, `manager` or the
// world and reads the effect from the two counters, the time scale and the music player.
struct LogicTest : ::testing::Test {
  engine::World world;
  fs::path dir;
  GameManager* manager = nullptr;
  EventComponent* bus = nullptr;
  ProcedureComponent* machine = nullptr;
  AudioComponent* audio = nullptr;
  GameLogicProcedure* logic = nullptr;
  engine::AudioSource* music = nullptr;
  int pauses = 0, resumes = 0;

  void SetUp() override {
    test_util::RegisterAll();
    test_util::PushProcedureClasses();
    // The process id keeps runs going on at the same time in separate folders. Within one process
    // the tests share the name one after another, which works because TearDown removes the folder.
    dir = fs::temp_directory_path() / ("logic_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "music");
    engine::Tone tone;
    tone.seconds = 4;
    ASSERT_TRUE(engine::WriteToneWav((dir / "music/Theme.wav").string(), tone));
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(dir));

    manager = GameManager::Instance();
    engine::Object* root = world.CreateObject("GameFramework");
    bus = world.CreateObject("Event", root)->AddComponent<EventComponent>();
    machine = world.CreateObject("Procedure", root)->AddComponent<ProcedureComponent>();
    machine->lunchIndex = -1;  // nothing launched: the tests enter play themselves
    audio = world.CreateObject("Audio", root)->AddComponent<AudioComponent>();
    bus->Subscription<GamePauseEventArgs>(EventHandler([this](EventArgs&) { ++pauses; }));
    bus->Subscription<GameResumeEventArgs>(EventHandler([this](EventArgs&) { ++resumes; }));
    world.Step();
    logic = ProcedureComponent::GetProcedure<GameLogicProcedure>();
    ASSERT_NE(logic, nullptr);
    // The clip is loaded without its file extension. The player is then looked up by the clip the
    // component last played, and the tests read isPaused and isPlaying from that pointer.
    audio->PlayMusic(engine::Assets::Get().Load<engine::AudioClipAsset>("music/Theme"), 1, true);
    music = audio->MusicPlayer(audio->lastPlayedClip.get());
    ASSERT_NE(music, nullptr);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Into play the way the procedure's entry will do it: resumed first.
  void EnterPlay() {
    machine->ChangeProcedure<GameLogicProcedure>(std::make_shared<ProcedureOwner>());
    logic->ResumeGame();
    // Cleared last, so events fired by the entry and its resume stay out of the counts a test
    // checks.
    pauses = resumes = 0;
  }
};

// Flag and status are separate: a procedure not yet entered already has the status Running while
// its logic does not run.
TEST_F(LogicTest, LogicIsNotRunningBeforeTheFirstEntry) {
  EXPECT_FALSE(logic->IsLogicRunning());
  EXPECT_EQ(logic->status, GameStatus::Running);
}

// The first event comes from PauseGame itself, at once. The second comes from the watch, which
// compares the status once a frame and finds it changed on the next Step. Three more frames bring
// no change, so the count stays at 2.
TEST_F(LogicTest, AControlBarPauseFiresThePauseEventTwice) {
  EnterPlay();
  world.Step();
  EXPECT_EQ(pauses, 0);
  logic->PauseGame();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(world.time.timeScale, 0.0f);
  EXPECT_EQ(manager->Status, GameStatus::Paused);
  EXPECT_FALSE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPaused());
  world.Step();  // the watch sees Paused for the first time
  EXPECT_EQ(pauses, 2);
  world.StepFrames(3);
  EXPECT_EQ(pauses, 2);
  logic->ResumeGame();
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_TRUE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPlaying());
  world.StepFrames(3);
  EXPECT_EQ(pauses, 2);  // back to Running: the watch does nothing more
}

// Going to the background changes the status, and the watch turns that into one pause event a
// frame later. Coming back restores time scale and status, but flag and music stay paused until
// ResumeGame is called.
TEST_F(LogicTest, ComingBackFromTheBackgroundLeavesTheGamePaused) {
  EnterPlay();
  world.SendApplicationPause(true);
  EXPECT_EQ(pauses, 0);  // noticed on the next frame
  world.Step();
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPaused());
  world.SendApplicationPause(false);
  world.StepFrames(2);
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(manager->Status, GameStatus::Running);
  EXPECT_FALSE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(resumes, 0);
  logic->ResumeGame();
  EXPECT_TRUE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(LogicTest, LogicPauseAndResumeSwitchOnlyTheFlagAndTheMusic) {
  EnterPlay();
  // Half speed is neither the 0 of a pause nor the 1 of a resume, so a write to the time scale by
  // either call would show.
  world.time.timeScale = 0.5f;
  logic->LogicPause();
  EXPECT_FALSE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(world.time.timeScale, 0.5f);
  logic->LogicResume();
  EXPECT_TRUE(logic->IsLogicRunning());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(world.time.timeScale, 0.5f);
  EXPECT_EQ(pauses + resumes, 0);
}

TEST_F(LogicTest, TheWatchMissesAStatusThatComesBackBetweenFramesAndWatchesOnlyWhileCurrent) {
  EnterPlay();
  // Both calls fall between two frames. The watch finds Running before and after, so it fires
  // nothing, and the manager's own pause fires no pause event on the bus either.
  manager->PauseGame();
  manager->ResumeGame();
  world.Step();
  EXPECT_EQ(pauses, 0);
  // A scene change with no scene named stays put: play is no longer current.
  machine->ChangeProcedure<ChangeSceneProcedure>(std::make_shared<ProcedureOwner>());
  world.SendApplicationPause(true);
  world.StepFrames(2);
  EXPECT_EQ(pauses, 0);
  // Still true: leaving play does not clear the flag, and with play no longer current the watch is
  // not there to notice the pause.
  EXPECT_TRUE(logic->IsLogicRunning());
}

}  // namespace

namespace {

// What is up over the story holds it; a message hidden meanwhile or the pause menu left does not set it
// going.
TEST_F(LogicTest, HoldsKeepTheLogicPausedUntilTheLastIsReleasedAndThePauseIsOver) {
  EnterPlay();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool running;
  };
  // The rows are one running story, so their order matters. The advert ends while the load screen
  // is still up, which keeps the logic paused. "ProgressMenu" opens twice and closes once, and
  // that one close releases it: a hold is kept by name, not counted. The selector's hold, taken
  // during the pause, outlasts ResumeGame.
  const std::vector<Step> steps = {
      {"the load screen opens", [&] { bus->Fire(OpenUIFormSuccessEventArgs("ProgressMenu")); }, false},
      {"an advert starts", [&] { logic->HoldLogic("advert"); }, false},
      {"a message hides itself", [&] { logic->LogicResume(); }, false},
      {"the advert ends", [&] { logic->ReleaseLogic("advert"); }, false},
      {"the same screen opens again", [&] { bus->Fire(OpenUIFormSuccessEventArgs("ProgressMenu")); }, false},
      {"a screen that does not hold closes", [&] { bus->Fire(CloseUIFormSuccessEventArgs("AboutMenu")); },
       false},
      {"the load screen closes", [&] { bus->Fire(CloseUIFormSuccessEventArgs("ProgressMenu")); }, true},
      {"the game pauses", [&] { logic->PauseGame(); }, false},
      {"a message hides under the pause menu", [&] { logic->LogicResume(); }, false},
      {"the selector opens under the pause",
       [&] { bus->Fire(OpenUIFormSuccessEventArgs("StorySelectorMenu")); }, false},
      {"the player resumes", [&] { logic->ResumeGame(); }, false},
      {"the selector closes", [&] { bus->Fire(CloseUIFormSuccessEventArgs("StorySelectorMenu")); }, true},
      {"a screen that does not hold opens", [&] { bus->Fire(OpenUIFormSuccessEventArgs("SettingMenu")); },
       true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(logic->IsLogicRunning(), s.running);
    // The music has to follow the flag on each row, whether a hold or the pause stopped the logic.
    EXPECT_EQ(music->isPaused(), !s.running);
  }
}

// One hold is taken by name and one through a form event. Entering play again drops both and sets
// the logic running without a ResumeGame from the test.
TEST_F(LogicTest, HoldsEndWithPlay) {
  EnterPlay();
  logic->HoldLogic("advert");
  bus->Fire(OpenUIFormSuccessEventArgs("ProgressKeepMenu"));
  ASSERT_TRUE(logic->Held());
  machine->ChangeProcedure<GameLogicProcedure>(std::make_shared<ProcedureOwner>());
  EXPECT_FALSE(logic->Held());
  EXPECT_TRUE(logic->IsLogicRunning());
  // Outside play the form events hold nothing.
  machine->ChangeProcedure<MainMenuProcedure>(std::make_shared<ProcedureOwner>());
  bus->Fire(OpenUIFormSuccessEventArgs("ProgressMenu"));
  EXPECT_FALSE(logic->Held());
}

}  // namespace
