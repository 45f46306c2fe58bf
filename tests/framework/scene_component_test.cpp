// SceneComponent: loads by name with their reports, refusals, overlap, activation, HasScene.
#include <gtest/gtest.h>

#include "engine/bundle/packs.h"
#include "engine/bundle_test_util.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/save_test_util.h"
#include "framework/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/resource/ResourceRegister.h"
#include "framework/scene/SceneComponent.h"
#include "framework/scene/SceneRegister.h"

namespace {

using engine::LogCapture;

// Counts creation steps of the loaded scenes' objects.
class SceneProbe final : public engine::Behaviour {
  ENGINE_TYPE(SceneProbe, engine::Behaviour)
 public:
  // The count is fetched through the current world, and each test's fixture has a world of its
  // own, so an expected number such as awakes=2 does not depend on which tests ran before.
  static int& Awakes() { return engine::World::current().Static<int>(); }
  void Awake() override { ++Awakes(); }
};

// Events and load callbacks append to one log, so comparing the whole vector checks order and
// number as well as content. A success line also notes the probe count at the moment of the event,
// which shows whether the scene's objects had been created by then.
struct Recorder {
  std::vector<std::string> log;
  void OnSuccess(EventArgs& e) {
    // The cast relies on SetUp subscribing this handler for LoadSceneSuccessEventArgs alone; the
    // other two handlers are paired with their types in the same way.
    auto& args = static_cast<LoadSceneSuccessEventArgs&>(e);
    log.push_back("success " + args.LoadSceneName + " awakes=" + std::to_string(SceneProbe::Awakes()));
  }
  void OnFailure(EventArgs& e) {
    log.push_back("failure " + static_cast<LoadSceneFailureEventArgs&>(e).LoadSceneName);
  }
  void OnBundle(EventArgs& e) {
    log.push_back("bundle " + static_cast<AssetBundleLoadSuccessEventArgs&>(e).path);
  }
};

// The world is declared after the content folder, so it is destroyed first and the folder outlives
// it.
struct SceneTest : ::testing::Test {
  savetest::TempDir content;
  engine::World world;
  Recorder r;
  SceneComponent* scenes = nullptr;
  engine::Object* root = nullptr;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterResourceTypes();
    RegisterSceneTypes();
    engine::Types::Register<SceneProbe>();
    // A brings two probes and B one, which gives the awake counts in the tests. Broken is valid
    // JSON whose object name is a number, so the scene exists but cannot be built.
    packtest::WriteTree(content.path(), {{"scenes/GameEntry.json", "{\"objects\":[]}"},
                                         {"scenes/A.json", packtest::SceneWith({"a1", "a2"}, "SceneProbe")},
                                         {"scenes/B.json", packtest::SceneWith({"b"}, "SceneProbe")},
                                         {"scenes/Broken.json", "{\"objects\":[{\"name\":5}]}"}});
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    root = world.CreateObject("GameFramework");
    // The bus has to exist before the subscriptions. The handlers point at r, so r must stay in
    // place while events are raised.
    EventComponent* bus = root->AddComponent<EventComponent>();
    bus->Subscription<LoadSceneSuccessEventArgs>({&r, &Recorder::OnSuccess});
    bus->Subscription<LoadSceneFailureEventArgs>({&r, &Recorder::OnFailure});
    bus->Subscription<AssetBundleLoadSuccessEventArgs>({&r, &Recorder::OnBundle});
    scenes = world.CreateObject("Scene", root)->AddComponent<SceneComponent>();
  }
  // Twelve frames are enough for a permitted load to finish and report. A load still pending after
  // them is waiting for something else, such as permission to activate.
  void Settle() { world.StepFrames(12); }
};

TEST_F(SceneTest, SuccessIsReportedAfterTheNewScenesObjectsWereCreated) {
  world.CreateObject("old");  // in the scene the new one replaces
  bool called = false;
  scenes->LoadScene("A", [&] {
    called = true;
    r.log.push_back("callback");
  });
  EXPECT_EQ(scenes->async->sceneName(), "A");
  Settle();
  EXPECT_TRUE(called);
  // The caller's callback runs before the success event, and by then both a1 and a2 have had their
  // creation step.
  EXPECT_EQ(r.log, (std::vector<std::string>{"callback", "success A awakes=2"}));
  EXPECT_EQ(scenes->progressValue, 1.0f);
  EXPECT_EQ(scenes->GetCurrentSceneName(), "A");
  EXPECT_EQ(world.FindObject("old"), nullptr);
  EXPECT_EQ(world.FindObject("GameFramework"), root);  // the framework tree is kept
  EXPECT_EQ(GameEntry::Scene(), scenes);
}

TEST_F(SceneTest, BlankNamesLoadNothingAndReportNothing) {
  // Blank covers more than ASCII spaces: the ideographic, no-break and em spaces count as well.
  // Such a name gives a log line but no failure event, and no load operation is left behind.
  for (const char* name : {"", " ", "\t\n ", "\u3000", " \u00a0\u2003"}) {
    LogCapture logs;
    scenes->LoadScene(name);
    Settle();
    EXPECT_TRUE(logs.Contains("no scene name given")) << name;
  }
  EXPECT_TRUE(r.log.empty());
  EXPECT_FALSE(scenes->async);
}

TEST_F(SceneTest, NamesTheBuildDoesNotHaveReportFailureWithALogLine) {
  // Unlike blank names, these do raise the failure event. Path parts are refused even where they
  // would lead to an existing file, as "scenes/A" would, and " A" is not trimmed to "A".
  for (const char* name : {"..", "../A", "scenes/A", "A\\B", "/A", "Missing", " A"}) {
    LogCapture logs;
    r.log.clear();
    scenes->LoadScene(name);
    Settle();
    EXPECT_EQ(r.log, (std::vector<std::string>{std::string("failure ") + name})) << name;
    EXPECT_TRUE(logs.Contains("scene load refused")) << name;
  }
  EXPECT_EQ(world.FindObject("a1"), nullptr);
}

TEST_F(SceneTest, ALoadThatEndsWithoutItsSceneReportsFailureNotSuccess) {
  LogCapture logs;
  scenes->LoadScene("Broken");
  Settle();
  // The name is accepted because the scene exists, so the failure comes out of the load itself and
  // has a different log line from a refused name.
  EXPECT_EQ(r.log, (std::vector<std::string>{"failure Broken"}));
  EXPECT_TRUE(logs.Contains("scene load of 'Broken' failed"));
}

TEST_F(SceneTest, LoadsStartedOneAfterTheOtherBothRunToTheirEnd) {
  // The second call does not cancel the first. Two probes from A and one from B make 3, and both
  // reports see that total; B, started last, is the scene that remains.
  scenes->LoadScene("A");
  scenes->LoadScene("B");
  Settle();
  // Both activate in the same frame; each reports once its own wait is over.
  EXPECT_EQ(r.log, (std::vector<std::string>{"success A awakes=3", "success B awakes=3"}));
  EXPECT_EQ(scenes->GetCurrentSceneName(), "B");
  EXPECT_EQ(world.FindObject("a1"), nullptr);
}

TEST_F(SceneTest, WithoutAutoActiveTheLoadWaitsForPermission) {
  scenes->LoadScene("A", nullptr, false);
  Settle();
  EXPECT_TRUE(r.log.empty());
  // The component already shows 1.0 while the operation is held at 0.9, so a full progressValue
  // does not mean that the scene is active. Nothing is reported until ActiveCurrentLoadedScene is
  // called.
  EXPECT_EQ(scenes->progressValue, 1.0f);
  EXPECT_EQ(scenes->async->progress(), 0.9f);
  scenes->ActiveCurrentLoadedScene();
  Settle();
  EXPECT_EQ(r.log, (std::vector<std::string>{"success A awakes=2"}));
}

TEST_F(SceneTest, HasSceneAnswersWhatTheLooseContentHolds) {
  EXPECT_TRUE(scenes->HasScene("A"));
  // The lookup ignores case, but a path such as "../A" is turned down just as it is when loading.
  EXPECT_TRUE(scenes->HasScene("a"));
  EXPECT_FALSE(scenes->HasScene("Missing"));
  EXPECT_FALSE(scenes->HasScene("../A"));
  EXPECT_FALSE(scenes->HasScene("   "));
}

TEST_F(SceneTest, ScenesOfThePacksLoadAfterTheirPackAndHasSceneAsksTheManifest) {
  savetest::TempDir packed, data;
  packtest::WriteTree(packed.path(), {{"scenes/GameEntry.json", "{\"objects\":[]}"},
                                      {"scenes/MainMenu.json", packtest::SceneWith({"menu"}, "SceneProbe")}});
  packtest::Pack(packed.path(), data.path());
  auto source = engine::ContentPacks::Get().Open(data.path());
  ASSERT_TRUE(source);
  // The packs replace the loose folder as the source, which is why scene A is no longer found
  // further down.
  engine::Assets::Get().SetSource(source);
  auto* resource = world.CreateObject("Resource", root)->AddComponent<ResourceComponent>();

  // The entry scene is known without a manifest. MainMenu becomes known after Init has run and the
  // frames have passed.
  EXPECT_TRUE(scenes->HasScene("GameEntry"));
  EXPECT_FALSE(scenes->HasScene("MainMenu"));  // no manifest read yet
  resource->Init();
  Settle();
  EXPECT_TRUE(scenes->HasScene("MainMenu"));
  EXPECT_TRUE(scenes->HasScene("mainmenu"));
  EXPECT_FALSE(scenes->HasScene("A"));

  {
    LogCapture logs;
    // HasScene is already true for MainMenu here, yet the load fails: it answers what the manifest
    // lists, not what can be loaded at this moment.
    scenes->LoadScene("MainMenu");  // its pack is not loaded
    Settle();
  }
  // The bundle is named in lower case while the scene keeps its own spelling. Once it is in, the
  // same LoadScene call succeeds, and the single "menu" probe gives awakes=1.
  resource->LoadAssetBundle("scenes/mainmenu");
  Settle();
  scenes->LoadScene("MainMenu");
  Settle();
  EXPECT_EQ(r.log, (std::vector<std::string>{"failure MainMenu", "bundle scenes/mainmenu",
                                             "success MainMenu awakes=1"}));
  EXPECT_NE(world.FindObject("menu"), nullptr);
  EXPECT_EQ(world.FindObject("Resource"), &resource->object());  // kept through GameManager
}

TEST_F(SceneTest, ASecondSceneComponentFromAReloadedEntrySceneRemovesItself) {
  world.KeepAcrossLoads(*root);
  // The Ref reads as empty because the second component has removed itself by the time it is
  // checked, and GameEntry still answers with the first one.
  engine::Ref<SceneComponent> second(world.CreateObject("copy")->AddComponent<SceneComponent>());
  EXPECT_FALSE(second);
  EXPECT_EQ(GameEntry::Scene(), scenes);
}

}  // namespace
