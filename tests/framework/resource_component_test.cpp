// ResourceComponent: the manifest at start-up, packs with their dependencies, what is reported and when not.
#include <gtest/gtest.h>

#include "engine/bundle/packs.h"
#include "engine/bundle_test_util.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/save_test_util.h"
#include "framework/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/resource/ResourceRegister.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;

struct Recorder {
  std::vector<std::string> bundles;  // paths reported, in order
  int inits = 0;
  void OnBundle(EventArgs& e) {
    auto& args = static_cast<AssetBundleLoadSuccessEventArgs&>(e);
    // A report whose bundle is null or has another name is recorded as different text, so the
    // plain list comparisons in the tests also check that each path came with its own bundle.
    bundles.push_back(args.bundle && args.bundle->name() == args.path ? args.path
                                                                      : "wrong bundle for " + args.path);
  }
  void OnInit(EventArgs&) { ++inits; }
};

// Members are destroyed in reverse order, so the world goes before the two temporary folders.
// content holds the loose files, and data the packs built from them.
struct ResourceTest : ::testing::Test {
  savetest::TempDir content, data;
  engine::World world;
  Recorder r;
  ResourceComponent* res = nullptr;
  std::vector<std::string> reports;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterResourceTypes();
    // The manifest gives one chain and one short link: scenes/menu needs shared/ui, which needs
    // shared/common, while scenes/game needs shared/common directly. The tests on order and on
    // reuse depend on this shape.
    packtest::WriteTree(content.path(), {{"packs.json", R"({"bundles":[
        {"name":"shared/common","include":["common/"]},
        {"name":"shared/ui","include":["ui/"],"dependencies":["shared/common"]},
        {"name":"scenes/menu","dependencies":["shared/ui"]},
        {"name":"scenes/game","dependencies":["shared/common"]}]})"},
                                         {"scenes/GameEntry.json", "{}"},
                                         {"scenes/Menu.json", "{}"},
                                         {"scenes/Game.json", "{}"},
                                         {"common/Words.json", R"({"type":"TextAsset","text":"词"})"},
                                         {"ui/Title.json", R"({"type":"TextAsset","text":"标题"})"}});
    packtest::Pack(content.path(), data.path());
    Open();
    // Set after Open(), so reports holds what comes later; InitReadsTheManifestAndReportsOnce
    // compares the complete list.
    engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
  void TearDown() override { engine::SetReportSink(nullptr); }
  void Open() {
    auto source = engine::ContentPacks::Get().Open(data.path());
    // A failed ASSERT leaves this helper, not the test that called it; the earlier content source
    // then stays set.
    ASSERT_TRUE(source);
    engine::Assets::Get().SetSource(source);
  }
  // The bus and both subscriptions come before the ResourceComponent, so no report can be missed.
  // Init() is left to the caller, which lets a test look at the state before it.
  void Boot() {
    engine::Object* root = world.CreateObject("GameFramework");
    EventComponent* bus = root->AddComponent<EventComponent>();
    bus->Subscription<AssetBundleLoadSuccessEventArgs>({&r, &Recorder::OnBundle});
    bus->Subscription<ResourceInitSuccessEventArgs>({&r, &Recorder::OnInit});
    res = world.CreateObject("Resource", root)->AddComponent<ResourceComponent>();
  }
  void Init() {
    Boot();
    res->Init();
    // The manifest arrives some frames after Init(), so the world is stepped until the report is
    // heard; loading a pack before that would find no manifest.
    ASSERT_TRUE(world.StepUntil([&] { return r.inits > 0; }, 10));
  }
  // Enough frames for pending loads to finish. Tests that expect nothing need the wait too, or
  // they would pass before anything had happened.
  void Settle() { world.StepFrames(10); }
  // Overwrites one file in the data folder with bytes that are no readable pack; the others stay
  // whole. Call it before the pack is loaded.
  void Spoil(const std::string& pack) { savetest::WriteBytes(data / pack, "GPAK broken"); }
};

TEST_F(ResourceTest, InitReadsTheManifestAndReportsOnce) {
  Boot();
  EXPECT_EQ(res->object().scene(), &world.keptScene());  // registered with GameManager
  res->Init();
  EXPECT_EQ(r.inits, 0);  // the manifest is read asynchronously
  Settle();
  EXPECT_EQ(r.inits, 1);
  ASSERT_TRUE(res->mainManifest);
  EXPECT_TRUE(res->mainManifest->Has("scenes/menu"));
  EXPECT_EQ(res->rootPath, data.path().string() + "/");
  EXPECT_FALSE(res->EditorMode());
  EXPECT_EQ(reports, (std::vector<std::string>{"resource: pack manifest read"}));
  EXPECT_TRUE(r.bundles.empty());
}

TEST_F(ResourceTest, WithoutAManifestStartUpIsStillReportedAndPacksFailQuietly) {
  // Two ways to lose the manifest, a file that is gone and a file that cannot be read; both must
  // end the same way.
  for (auto spoil : {std::function<void()>([&] { fs::remove(data / "AssetBundle"); }),
                     std::function<void()>([&] { Spoil("AssetBundle"); })}) {
    engine::World w;
    Open();
    // Done after Open(), which still needs the manifest file whole here, so the failure falls into
    // Init().
    spoil();
    Recorder local;
    engine::Object* root = w.CreateObject("GameFramework");
    EventComponent* bus = root->AddComponent<EventComponent>();
    bus->Subscription<AssetBundleLoadSuccessEventArgs>({&local, &Recorder::OnBundle});
    bus->Subscription<ResourceInitSuccessEventArgs>({&local, &Recorder::OnInit});
    auto* resource = w.CreateObject("Resource", root)->AddComponent<ResourceComponent>();
    LogCapture logs;
    resource->Init();
    w.StepFrames(10);
    // Start-up is reported even though reading failed; whoever waits for this event would
    // otherwise wait for ever.
    EXPECT_EQ(local.inits, 1);
    EXPECT_FALSE(resource->mainManifest);
    // Without a manifest the pack's dependencies are unknown, so the request ends in a log line
    // and no report, although the pack file itself is there.
    resource->LoadAssetBundle("scenes/menu");
    w.StepFrames(10);
    EXPECT_TRUE(local.bundles.empty());
    EXPECT_TRUE(logs.Contains("no pack manifest, so the pack 'scenes/menu' cannot be loaded"));
    packtest::Pack(content.path(), data.path());  // mend for the next round
  }
}

TEST_F(ResourceTest, DependenciesLoadDeepestFirstAndEachReportCarriesItsOwnPath) {
  Init();
  res->LoadAssetBundle("scenes/menu");
  Settle();
  // The request names scenes/menu alone. Its chain is followed down to shared/common, and each
  // pack is reported after the one it needs.
  EXPECT_EQ(r.bundles, (std::vector<std::string>{"shared/common", "shared/ui", "scenes/menu"}));
  EXPECT_EQ(res->loadedBundlePath, r.bundles);
  EXPECT_EQ(res->loadedAssetBundles.size(), 3u);
  EXPECT_TRUE(res->BundleHasLoaded("shared/ui"));
  // Their files are content now.
  auto* title = engine::Assets::Get().Load<engine::TextAsset>("ui/Title");
  // Stops here if the file was not found, as the next line dereferences it.
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "标题");
}

TEST_F(ResourceTest, ADependencyLoadedForAnEarlierSceneIsNotRequestedAgain) {
  Init();
  res->LoadAssetBundle("scenes/menu");
  Settle();
  fs::remove(data / "shared/common");  // a second request for it would fail
  r.bundles.clear();
  LogCapture logs;
  res->LoadAssetBundle("scenes/game");
  Settle();
  EXPECT_EQ(r.bundles, (std::vector<std::string>{"scenes/game"}));
  // No log line proves that the removed file was not asked for: scenes/game took shared/common
  // from what scenes/menu had loaded.
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_EQ(res->loadedBundlePath,
            (std::vector<std::string>{"shared/common", "shared/ui", "scenes/menu", "scenes/game"}));
}

TEST_F(ResourceTest, APackLoadedAlreadyIsNotReportedAgain) {
  Init();
  res->LoadAssetBundle("scenes/game");
  Settle();
  r.bundles.clear();
  res->LoadAssetBundle("scenes/game");
  // shared/common was loaded as a dependency and never by name, yet it counts as loaded in the
  // same way.
  res->LoadAssetBundle("shared/common");
  Settle();
  EXPECT_TRUE(r.bundles.empty());
}

TEST_F(ResourceTest, AnUnreadableDependencyIsSkippedAndTheRestGoOn) {
  Spoil("shared/ui");
  Init();
  LogCapture logs;
  res->LoadAssetBundle("scenes/menu");
  Settle();
  // The gap in the middle of the chain does not stop scenes/menu from loading and being reported;
  // the missing pack shows up in the log and in BundleHasLoaded.
  EXPECT_EQ(r.bundles, (std::vector<std::string>{"shared/common", "scenes/menu"}));
  EXPECT_FALSE(res->BundleHasLoaded("shared/ui"));
  EXPECT_TRUE(logs.Contains("content pack 'shared/ui' cannot be read"));
}

TEST_F(ResourceTest, AnUnreadablePackReportsNothing) {
  Spoil("scenes/menu");
  Init();
  LogCapture logs;
  res->LoadAssetBundle("scenes/menu");
  Settle();
  // The dependencies load first, so both are in and reported by the time scenes/menu itself fails.
  EXPECT_EQ(r.bundles, (std::vector<std::string>{"shared/common", "shared/ui"}));
  EXPECT_FALSE(res->BundleHasLoaded("scenes/menu"));
  EXPECT_EQ(logs.Count("content pack 'scenes/menu' cannot be read"), 1);
}

TEST_F(ResourceTest, PathsOutsideTheManifestAreRefusedWithALogLine) {
  Init();
  // An unknown name, paths with "..", an absolute path, an empty one, and the name of the manifest
  // file itself, which exists on disk but is not a pack listed in it.
  for (const char* path : {"scenes/none", "scenes/../base", "../outside", "/etc/passwd", "", "AssetBundle"}) {
    // A new capture for each path, so exactly one line per refusal is counted.
    LogCapture logs;
    res->LoadAssetBundle(path);
    Settle();
    EXPECT_TRUE(r.bundles.empty()) << path;
    EXPECT_EQ(logs.lines().size(), 1u) << path;
  }
}

TEST_F(ResourceTest, StreamingAssetsPathsStayInsideTheDataFolder) {
  Boot();
  // Works without Init(), and the file need not exist: SetUp writes no Videos folder, yet the
  // joined path is returned.
  EXPECT_EQ(res->GetStreamingAssetsPath("Videos/Endings/雨夜.mp4"),
            (data / "Videos/Endings/雨夜.mp4").string());
  LogCapture logs;
  EXPECT_EQ(res->GetStreamingAssetsPath("../save.db"), "");
  EXPECT_EQ(res->GetStreamingAssetsPath("/etc/passwd"), "");
  EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(ResourceTest, LooseContentIsEditorModeWhateverTheField) {
  Boot();
  EXPECT_FALSE(res->EditorMode());
  res->editorMode = true;
  EXPECT_TRUE(res->EditorMode());
  res->editorMode = false;
  // Opens the unpacked folder in place of the packs. The field is false again here, so the true
  // answer comes from the kind of content alone.
  ASSERT_TRUE(engine::ContentPacks::Get().Open(content.path()));
  EXPECT_TRUE(res->EditorMode());
}

TEST_F(ResourceTest, ASecondResourceComponentFromAReloadedEntrySceneRemovesItself) {
  Boot();
  engine::Ref<ResourceComponent> second(world.CreateObject("copy")->AddComponent<ResourceComponent>());
  // Empty at once, with no Step in between, so the accessor never has two components to choose
  // from.
  EXPECT_FALSE(second);
  EXPECT_EQ(GameEntry::Resource(), res);
}

}  // namespace
