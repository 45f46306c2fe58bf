// The scene-event facade on its own: saved keys and their defaults, reached endings and achievements
// matched by name (restored records too), the guards of its operations without the framework, and
// content binding its operations as events and condition links, checked when content loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/events/bound.h"
#include "engine/render/virtual_camera.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "flow/utility/GameUtility.h"
#include "flow/utility/Register.h"
#include "framework/Register.h"
#include "framework/archive/Archive.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"
#include "framework/scene/SceneComponent.h"
#include "framework/screen/ScreenSetter.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingManager.h"
#include "state/ending/EndingRegister.h"
#include "world/camera/CamvoroManager.h"
#include "world/camera/Register.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"

namespace {

using Keys = Constant::SaveDataConstant;

// A designer event held by an asset, as story events and buttons hold theirs.
class FacadeTestTrigger final : public engine::Asset {
  ENGINE_TYPE(FacadeTestTrigger, engine::Asset)
 public:
  engine::BoundEvent onFire;
  // Reads the event under "onFire", the key that the JSON in the binding tests below is written
  // with.
  void Reflect(engine::Archive& a) override {
    engine::Asset::Reflect(a);
    a("onFire", onFire);
  }
};

// As members end in reverse order, the world is torn down before the temporary save folder is.
struct GameUtilityTest : ::testing::Test {
  savetest::TempDir saves;
  engine::World world;
  std::shared_ptr<engine::MemorySource> source =
      std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(test_paths::Content()));
  // Owned by its object in the world; two tests destroy that object, after which this pointer must
  // not be used.
  SaveComponent* save = nullptr;
  GameUtility* utility = nullptr;

  // Registration comes before loading, and the save folder is set before the SaveComponent is
  // made. The ending types are registered here because one test loads an EndingConfig from JSON;
  // the input and camera types are left to the one test that needs them.
  GameUtilityTest() {
    RegisterFrameworkTypes();
    RegisterConditionTypes();
    RegisterEndingTypes();
    RegisterUtilityTypes();
    engine::Types::Register<FacadeTestTrigger>();
    // Listed before the SaveComponent is created further down, so the store never starts without
    // it.
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    SaveComponent::SetSaveFolder(saves.path());
    engine::Assets::Get().SetSource(source);
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
    utility = engine::Assets::Get().Load<GameUtility>("world/GameUtility");
  }
};

// Runs in three stages on one store: keys never written, keys written and read back, then the
// store gone.
TEST_F(GameUtilityTest, SavedKeysRoundTripAndUnsavedOnesReadAsTheirDefaults) {
  ASSERT_NE(utility, nullptr);
  EXPECT_EQ(utility->GetIntData("never"), 0);
  EXPECT_EQ(utility->GetFloatData("never"), 0.0f);
  EXPECT_FALSE(utility->GetBoolData("never"));
  EXPECT_EQ(utility->GetStringData("never"), std::nullopt);  // nothing, not an empty text

  utility->SaveIntData("i", -7);
  utility->SaveFloatData("f", 2.5f);
  utility->SaveBoolData("b", true);
  utility->SaveStringData("s", "窗外下雨");
  // An empty text is saved on purpose: it must come back as a text that is present, where the
  // unsaved key above gave nullopt.
  utility->SaveStringData("empty", "");
  EXPECT_EQ(utility->GetIntData("i"), -7);
  EXPECT_EQ(utility->GetFloatData("f"), 2.5f);
  EXPECT_TRUE(utility->GetBoolData("b"));
  EXPECT_EQ(utility->GetStringData("s"), std::optional<std::string>("窗外下雨"));
  EXPECT_EQ(utility->GetStringData("empty"), std::optional<std::string>(""));
  // The same store as every other key.
  EXPECT_EQ(save->Load<int>("i"), -7);

  // Without a save store every read gives its default and a write is dropped.
  world.DestroyImmediate(&save->object());
  // Must neither throw nor bring the store back; the reads below then give defaults even for "i",
  // which held -7 a moment ago.
  utility->SaveIntData("later", 3);
  EXPECT_EQ(utility->GetIntData("i"), 0);
  EXPECT_EQ(utility->GetStringData("s"), std::nullopt);
}

TEST_F(GameUtilityTest, ReachedEndingsAndAchievementsMatchByNameAlsoWhenRestoredFromTheStore) {
  // The configs are owned by this test alone, outside the asset system; the raw pointers below are
  // only for passing to the utility.
  auto dawnConfig = std::make_unique<EndingConfig>(), duskConfig = std::make_unique<EndingConfig>();
  auto wallConfig = std::make_unique<ArchiveConfig>();
  EndingConfig* dawn = dawnConfig.get();
  EndingConfig* dusk = duskConfig.get();
  ArchiveConfig* wall = wallConfig.get();
  // Written through at once, so a new EndingConfig must already carry its Ending, and an
  // ArchiveConfig its archive.
  dawn->ending->endingName = "Dawn";
  dusk->ending->endingName = "Dusk";
  wall->archive->archiveName = "Wall";
  EXPECT_FALSE(utility->HasEnding(dawn));
  EXPECT_FALSE(utility->HasArchive(wall));

  // As start-up restores them: records of their own, not the configs' objects.
  Ending restored;
  restored.endingName = "Dawn";
  // The manager is given a record that shares nothing with dawn's Ending but the name, so a lookup
  // by address would miss it.
  EndingManager::Instance()->InitCompleteEndings(std::vector<Ending>{restored});
  ::Archive kept;
  kept.archiveName = "Wall";
  ArchiveManager::Instance()->InitArchives(std::vector<::Archive>{kept});
  EXPECT_TRUE(utility->HasEnding(dawn));
  // Dusk was never restored, so the match really depends on the name and not on there being some
  // ending.
  EXPECT_FALSE(utility->HasEnding(dusk));
  EXPECT_TRUE(utility->HasArchive(wall));
  // A null config is answered with false, so an event with an empty reference does no harm here.
  EXPECT_FALSE(utility->HasEnding(nullptr));
  EXPECT_FALSE(utility->HasArchive(nullptr));
}

TEST_F(GameUtilityTest, TheGameSceneIsSavedOnlyForScenesTheBuildHas) {
  engine::LogCapture logs;
  world.CreateObject("Scene")->AddComponent<SceneComponent>();
  utility->SetGameScene("SampleRoom");
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "SampleRoom");
  // Each refusal must leave the earlier "SampleRoom" in the store; the second entry names that
  // same scene by a path and is refused all the same.
  for (const char* bad : {"NoSuchScene", "../scenes/SampleRoom", ""}) {
    SCOPED_TRACE(bad);
    utility->SetGameScene(bad);
    EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "SampleRoom");
  }
  EXPECT_TRUE(logs.Contains("the build has no scene 'NoSuchScene'"));
}

// The parts share one world and one clock: the watch begun first is still running while the cursor
// and the input freeze are checked, and its end is checked last.
TEST_F(GameUtilityTest, ThePlayerAndCameraOperationsReachTheScenesManagers) {
  // Registered here, beyond the fixture's own types, for the camera manager and the input hub.
  RegisterInputTypes();
  RegisterCameraTypes();
  // Frames of 0.02 s make 50 to the second, which the frame counts below rely on.
  world.fixedFrameDelta = 0.02;
  auto* door = world.CreateObject("DoorCamera")->AddComponent<engine::VirtualCamera>();
  // A value different from the one the watch gives, so that both the raise and the return can be
  // seen.
  door->priority = 5;
  auto* watch = world.CreateObject("CameraWatch")->AddComponent<CamvoroManager>();
  utility->WatchCamera(door, 1);
  EXPECT_EQ(watch->currentShowCamera.get(), door);
  // Raised from 5 to 11 by the call itself, before any frame has run.
  EXPECT_EQ(door->priority, 11);

  world.CreateObject("Screen")->AddComponent<ScreenSetter>();
  // Ends on 0, so that the lock set next is a real change.
  for (int mode : {1, 2, 0}) {
    utility->SetCursorLockMode(mode);
    EXPECT_EQ(ScreenSetter::CursorLockMode(), static_cast<engine::CursorLockMode>(mode));
  }
  // A lock other than 0 is set first; if -1 were taken as a reset to 0, the check below would show
  // it.
  utility->SetCursorLockMode(1);
  utility->SetCursorLockMode(-1);  // no such mode: the lock stays
  EXPECT_EQ(ScreenSetter::CursorLockMode(), engine::CursorLockMode::Locked);

  // The freeze takes effect after the frame's end and a physics step, as the hub's own switch does.
  InputManager* hub = InputManager::Instance();
  utility->SetInputManagerDisable(true);
  // Still false straight after the call; the switch is seen only once frames have been stepped,
  // both when freezing and when releasing.
  EXPECT_FALSE(hub->Disable());
  world.StepFrames(3);
  EXPECT_TRUE(hub->Disable());
  utility->SetInputManagerDisable(false);
  world.StepFrames(3);
  EXPECT_FALSE(hub->Disable());

  // With the six frames stepped above this makes 66, or 1.32 s, which is past the one-second
  // watch, so the camera must have its own priority back.
  world.StepFrames(60);
  EXPECT_EQ(door->priority, 5);
}

TEST_F(GameUtilityTest, WithoutTheFrameworkEveryOperationDoesNothingAndRaisesNothing) {
  // The save component is the only one the fixture makes, so with it gone this world has no store,
  // scene, audio or screen component.
  world.DestroyImmediate(&save->object());
  engine::LogCapture logs;
  // One block covers every call, so the first one to throw would end it and leave those after it
  // untried.
  EXPECT_NO_THROW({
    utility->CrashGame();
    utility->ResetDefaultGameScene();
    utility->ReloadGameScene();
    utility->ChangeScene("SampleRoom");
    utility->ChangeAndSaveGameScene("SampleRoom");
    utility->PlaySound(nullptr);
    utility->PlayMusic(nullptr);
    utility->StopMusic(nullptr);
    utility->PauseAllMusic();
    utility->ResumeAllMusic();
    utility->PlayMetaDialogue(nullptr);
    utility->WatchCamera(nullptr, 1);
    utility->Overlay(nullptr);
    utility->OpenUIForm("MainMenu");
    utility->CloseUIForm("MainMenu");
    utility->CloseAllUIForms();
    utility->SetCursorLockMode(7);
  });
  // The bad mode is reported in the log, not raised, even with no ScreenSetter in the world.
  EXPECT_TRUE(logs.Contains("no cursor lock mode 7"));
}

TEST_F(GameUtilityTest, ContentBindsTheOperationsAsEventsAndTheTestsAsConditionLinks) {
  // Two links must hold: DoorSeen is true, and HasEnding, turned around by "value": false, answers
  // false. Its argument is the path of an asset, not a name.
  source->files["t/chain.json"] = R"({"type":"ConditionConfig","conditions":[
    {"type":0,"callback":{"target":"world/GameUtility","method":"GetBoolData","args":["DoorSeen"]}},
    {"type":0,"callback":{"target":"world/GameUtility","method":"HasEnding","args":["t/dawn"]},"value":false}]})";
  // Must be in the source before the chain is loaded, because the link's argument is resolved to
  // this asset at that point.
  source->files["t/dawn.json"] = R"({"type":"EndingConfig","ending":{"endingName":"Dawn"}})";
  // The calls run in the order written, which the check on lastPlayedClip relies on: Ending is
  // played after Game.
  source->files["t/trigger.json"] = R"({"type":"FacadeTestTrigger","onFire":[
    {"target":"world/GameUtility","method":"SaveBoolData","args":["DoorSeen",true]},
    {"target":"world/GameUtility","method":"SaveIntData","args":["Visits",2]},
    {"target":"world/GameUtility","method":"PlayMusic","args":["audio/music/Game"]},
    {"target":"world/GameUtility","method":"PlayMusic","args":["audio/music/Ending",0.5,false]}]})";
  auto* chain = engine::Assets::Get().Load<ConditionConfig>("t/chain");
  auto* trigger = engine::Assets::Get().Load<FacadeTestTrigger>("t/trigger");
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(trigger, nullptr);
  // Made before the event fires, since the music operations do nothing without an audio component.
  auto* audio = world.CreateObject("Audio")->AddComponent<AudioComponent>();

  EXPECT_FALSE(chain->Result());
  trigger->onFire.Invoke();
  // True now because DoorSeen was just saved and Dawn has not been reached.
  EXPECT_TRUE(chain->Result());
  EXPECT_EQ(save->Load<int>("Visits"), 2);
  // Both forms of the music operation, told apart by their argument count.
  auto* game = engine::Assets::Get().Load<engine::AudioClipAsset>("audio/music/Game");
  auto* ending = engine::Assets::Get().Load<engine::AudioClipAsset>("audio/music/Ending");
  ASSERT_NE(audio->MusicPlayer(game), nullptr);
  ASSERT_NE(audio->MusicPlayer(ending), nullptr);
  // The one-argument form loops by default; the three-argument call passes false as its last
  // argument, so its player does not.
  EXPECT_TRUE(audio->MusicPlayer(game)->loop());
  EXPECT_FALSE(audio->MusicPlayer(ending)->loop());
  EXPECT_EQ(audio->lastPlayedClip.get(), ending);

  auto* dawn = engine::Assets::Get().Load<EndingConfig>("t/dawn");
  // Hands over the loaded config's own ending. HasEnding now answers true, so the turned-around
  // link fails and the chain with it.
  EndingManager::Instance()->AddEnding(dawn->ending);
  EXPECT_FALSE(chain->Result());
}

// Every row must fail while loading, so a bad binding shows up before any event is fired.
TEST_F(GameUtilityTest, ABadOperationOrArgumentIsRefusedWhenContentLoads) {
  struct Row {
    const char* what;
    // The JSON of a single call, placed in the trigger's onFire list by the loop.
    const char* call;
    // A piece of text the log must contain, so that the load fails for the intended reason and not
    // for some other.
    const char* says;
  };
  // The second row gives PlayMusic two arguments, between its forms of one and three; the message
  // must name both counts. The last gives a path that does exist but is a clip, where HasEnding
  // needs an EndingConfig.
  const Row rows[] = {
      {"an unknown operation", R"({"target":"world/GameUtility","method":"PlayMovie","args":[]})",
       "has no method 'PlayMovie'"},
      {"an overloaded one with a count neither form takes",
       R"({"target":"world/GameUtility","method":"PlayMusic","args":["audio/music/Game",1]})",
       "'PlayMusic' takes 1 or 3 argument(s), 2 given"},
      {"a text where a number goes", R"({"target":"world/GameUtility","method":"Vibrate","args":["long"]})",
       "expected a whole number"},
      {"a missing clip", R"({"target":"world/GameUtility","method":"PlaySound","args":["audio/sound/Gone"]})",
       "audio/sound/Gone"},
      {"an asset of the wrong kind",
       R"({"target":"world/GameUtility","method":"HasEnding","args":["audio/music/Game"]})", "args[0]"},
  };
  // Gives each row its own path, t/bad0 to t/bad4, so no load can be answered with the result of
  // another row.
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Made anew for each row, so a message from an earlier row cannot satisfy this one.
    engine::LogCapture logs;
    const std::string path = "t/bad" + std::to_string(n++);
    source->files[path + ".json"] = std::string(R"({"type":"FacadeTestTrigger","onFire":[)") + r.call + "]}";
    EXPECT_EQ(engine::Assets::Get().Load<FacadeTestTrigger>(path), nullptr);
    EXPECT_TRUE(logs.Contains(r.says));
  }
  // A value operation is no condition link.
  engine::LogCapture logs;
  // GetIntData can be bound and its argument is fine; what rules it out is its return type, since
  // a link needs a yes or no.
  source->files["t/notbool.json"] = R"({"type":"ConditionConfig","conditions":[
    {"type":0,"callback":{"target":"world/GameUtility","method":"GetIntData","args":["Visits"]}}]})";
  EXPECT_EQ(engine::Assets::Get().Load<ConditionConfig>("t/notbool"), nullptr);
  EXPECT_TRUE(logs.Contains("'GetIntData' does not answer true or false"));
}

}  // namespace
