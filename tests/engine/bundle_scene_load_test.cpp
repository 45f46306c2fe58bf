// Asynchronous scene loading by name: progress, held activation, replacement, overlap, refusals.
#include <gtest/gtest.h>

#include "engine/bundle/packs.h"
#include "engine/bundle/request.h"
#include "engine/bundle_test_util.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/register.h"
#include "engine/save_test_util.h"
#include "engine/scene/async_load.h"
#include "engine/scene/world.h"

namespace {

// Records the creation and destruction of its object, in order, for the whole test.
class LoadProbe final : public engine::Behaviour {
  // Scene files name this component as "LoadProbe" in their "type" field, which is why SetUp
  // registers it before any scene is loaded.
  ENGINE_TYPE(LoadProbe, engine::Behaviour)
 public:
  // One list for all probes, fetched from the current world, so entries from different objects and
  // scenes keep their order relative to each other.
  static std::vector<std::string>& Log() {
    return engine::World::current().Static<std::vector<std::string>>();
  }
  void Awake() override { Log().push_back("awake " + object().name); }
  void OnDestroy() override { Log().push_back("destroy " + object().name); }
};

struct SceneLoadTest : ::testing::Test {
  savetest::TempDir content;
  engine::World world;
  std::vector<std::string> reports;

  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::Types::Register<LoadProbe>();
    // Broken.json does not parse at all, while BadField.json parses but has a text in "layer"; the
    // two fail at different points of a load. C sits in a subfolder, where scene names do not
    // reach.
    packtest::WriteTree(content.path(),
                        {{"scenes/A.json", packtest::SceneWith({"a1", "a2"}, "LoadProbe")},
                         {"scenes/B.json", packtest::SceneWith({"b"}, "LoadProbe")},
                         {"scenes/Broken.json", "{\"objects\": ["},
                         {"scenes/BadField.json", R"({"objects":[{"name":"x","layer":"high"}]})"},
                         {"scenes/sub/C.json", packtest::SceneWith({"c"})}});
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    // The sink captures `this`, so TearDown has to take it out again; a report arriving later
    // would write into a destroyed fixture.
    engine::SetReportSink([this](std::string_view kind, std::string_view detail) {
      reports.push_back(std::string(kind) + ": " + std::string(detail));
    });
  }
  void TearDown() override { engine::SetReportSink(nullptr); }
};

TEST_F(SceneLoadTest, ProgressHoldsAtNinetyUntilActivationIsAllowed) {
  auto load = engine::LoadSceneAsync(world, "A");
  ASSERT_TRUE(load);
  // Must be set before the third frame, since a load that is not held activates there.
  load->allowSceneActivation = false;
  std::vector<float> seen{load->progress()};
  for (int i = 0; i < 6; ++i) {
    world.Step();
    seen.push_back(load->progress());
  }
  // Two frames bring the load to 0.9, and the other four leave it there. The comparison is exact,
  // so the progress has to be these very values and not sums that drift.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.FindObject("a1"), nullptr);
  // The scene is reported on activation, not when its loading starts or reaches 0.9.
  EXPECT_TRUE(reports.empty());

  load->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(load->progress(), 1.0f);
  ASSERT_NE(load->scene(), nullptr);
  EXPECT_EQ(world.activeScene(), load->scene());
  EXPECT_EQ(world.activeScene()->name(), "A");
  EXPECT_NE(world.FindObject("a2"), nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"scene: A"}));
}

TEST_F(SceneLoadTest, ActivationReplacesLoadedScenesButKeepsKeptObjects) {
  engine::Scene& old = world.CreateScene("Old");
  world.SetActiveScene(old);
  world.CreateObject("old")->AddComponent<LoadProbe>();
  engine::Object* kept = world.CreateObject("kept");
  kept->AddComponent<LoadProbe>();
  world.KeepAcrossLoads(*kept);
  // Drops the "awake" entries that adding the two probes has just written, leaving only what the
  // load causes.
  LoadProbe::Log().clear();

  auto load = engine::LoadSceneAsync(world, "A");
  world.StepFrames(3);
  ASSERT_TRUE(load->isDone());
  // The old scene is gone before the new scene's objects are created.
  EXPECT_EQ(LoadProbe::Log(), (std::vector<std::string>{"destroy old", "awake a1", "awake a2"}));
  EXPECT_EQ(world.FindScene("Old"), nullptr);
  EXPECT_EQ(world.FindObject("kept"), kept);
}

TEST_F(SceneLoadTest, OverlappingLoadsEachRunToTheirEnd) {
  auto a = engine::LoadSceneAsync(world, "A");
  world.Step();
  auto b = engine::LoadSceneAsync(world, "B");
  // A load takes three frames, so two in a row would need six. Only five run here, one before b
  // starts and four after, so both loads have to advance side by side.
  world.StepFrames(4);
  EXPECT_TRUE(a->isDone());
  EXPECT_TRUE(b->isDone());
  EXPECT_EQ(reports, (std::vector<std::string>{"scene: A", "scene: B"}));
  EXPECT_EQ(world.activeScene()->name(), "B");
  EXPECT_EQ(a->scene(), nullptr);  // replaced by the later load
  EXPECT_EQ(world.FindObject("a1"), nullptr);
  EXPECT_NE(world.FindObject("b"), nullptr);
  // Finished loads leave the world's list even though `a` and `b` still hold their handles.
  EXPECT_EQ(engine::PendingOperations(world), 0u);
}

TEST_F(SceneLoadTest, NamesThatAreNoScenesOfTheBuildAreRefused) {
  // Blank names include the full-width space U+3000. Both "sub/C" and "C" are refused although
  // scenes/sub/C.json exists, because only files directly in scenes/ count. Refusal is immediate:
  // a null handle and one log line.
  for (const char* name :
       {"", "   ", "\t", "\u3000", "..", "../A", "sub/C", "sub\\C", "/A", "Missing", "A.json", "C"}) {
    engine::LogCapture logs;
    EXPECT_EQ(engine::LoadSceneAsync(world, name), nullptr) << name;
    EXPECT_EQ(logs.Count("scene load refused"), 1) << name;
  }
}

TEST_F(SceneLoadTest, LetterCaseFindsTheSceneWhenNoExactFileExists) {
  auto source = engine::Assets::Get().source();
  EXPECT_EQ(engine::FindSceneFile(*source, "a"), "scenes/A.json");
  auto load = engine::LoadSceneAsync(world, "b");
  ASSERT_TRUE(load);
  // The handle keeps the name as it was asked for, while the scene takes the spelling of its file,
  // "B".
  EXPECT_EQ(load->sceneName(), "b");
  world.StepFrames(3);
  EXPECT_EQ(world.activeScene()->name(), "B");
}

TEST_F(SceneLoadTest, BadSceneContentEndsTheLoadAsFailed) {
  world.CreateObject("before");
  for (const char* name : {"Broken", "BadField"}) {
    engine::LogCapture logs;
    auto load = engine::LoadSceneAsync(world, name);
    // Both files exist, so the name is accepted and a handle comes back; bad content only shows
    // later, as failed() on a load that is done.
    ASSERT_TRUE(load) << name;
    world.StepFrames(3);
    EXPECT_TRUE(load->isDone()) << name;
    EXPECT_TRUE(load->failed()) << name;
    EXPECT_EQ(load->scene(), nullptr) << name;
    EXPECT_TRUE(logs.Contains("scene load of '" + std::string(name) + "' failed")) << name;
  }
  EXPECT_TRUE(reports.empty());
  // Nothing half-built stays behind from the scene whose field was wrong.
  EXPECT_EQ(world.FindScene("BadField"), nullptr);
}

TEST_F(SceneLoadTest, ASceneInAPackLoadsOnceItsPackIsLoaded) {
  savetest::TempDir packed, data;
  packtest::WriteTree(packed.path(), {{"scenes/GameEntry.json", "{\"objects\":[]}"},
                                      {"scenes/A.json", packtest::SceneWith({"a1"})}});
  packtest::Pack(packed.path(), data.path());
  auto source = engine::ContentPacks::Get().Open(data.path());
  ASSERT_TRUE(source);
  // Replaces the fixture's loose folder, which has a scenes/A.json of its own; with that source
  // still set, the load below would not be refused.
  engine::Assets::Get().SetSource(source);
  {
    engine::LogCapture logs;
    EXPECT_EQ(engine::LoadSceneAsync(world, "A"), nullptr);
  }
  auto pack = engine::LoadBundleAsync("scenes/a");
  world.Step();
  ASSERT_TRUE(pack->assetBundle());
  // The pack is asked for by its lower-case name, but the scene inside keeps its own, "A".
  auto load = engine::LoadSceneAsync(world, "A");
  ASSERT_TRUE(load);
  world.StepFrames(3);
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(world.FindObject("a1"), nullptr);
}

}  // namespace
