// Loading packs at run time: the data folder, the source over loaded packs, asynchronous requests.
#include <gtest/gtest.h>

#include "engine/bundle/packs.h"
#include "engine/bundle/request.h"
#include "engine/bundle_test_util.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/register.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentPacks;

// Each test gets a content tree packed into a second folder and opened as the source for Assets.
// By the packing rules scenes/Room.json ends up in a pack called scenes/room, while the other
// three files go to base. Members are destroyed in reverse order, so both folders outlive the
// world and the fixture's hold on the source.
struct BundleLoadTest : ::testing::Test {
  savetest::TempDir content, data;
  engine::World world;
  std::shared_ptr<engine::ContentSource> source;

  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterBundleTypes();
    // The clip's bytes start with a zero, so its string needs the explicit length 4; built from
    // the literal alone it would come out empty.
    packtest::WriteTree(content.path(), {{"scenes/GameEntry.json", "{\"objects\":[]}"},
                                         {"scenes/Room.json", "{\"objects\":[]}"},
                                         {"texts/Words.json", R"({"type":"TextAsset","text":"一\n二"})"},
                                         {"media/clip.bin", std::string("\0\1\2\3", 4)}});
    packtest::Pack(content.path(), data.path());
    source = ContentPacks::Get().Open(data.path());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `source`
    // without checking it.
    ASSERT_TRUE(source);
    engine::Assets::Get().SetSource(source);
  }
};

TEST_F(BundleLoadTest, PackedDataFolderShowsTheBasePackOnly) {
  EXPECT_TRUE(ContentPacks::Get().packed());
  EXPECT_TRUE(source->Exists("scenes/GameEntry.json"));
  EXPECT_FALSE(source->Exists("scenes/Room.json"));  // in its own pack, not loaded yet
  // A ".." part is not resolved to some other entry: neither this path nor the next one finds
  // anything.
  EXPECT_FALSE(source->Exists("scenes/GameEntry.json/.."));
  EXPECT_FALSE(source->Read("../base"));
  auto* words = engine::Assets::Get().Load<engine::TextAsset>("texts/Words");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text, "一\n二");
  EXPECT_EQ(source->List("scenes", ".json"), (std::vector<std::string>{"scenes/GameEntry.json"}));

  // The data folder holds only packs, so the clip has no file of its own there. LocalFile has to
  // produce one on disk with the same bytes.
  auto local = source->LocalFile("media/clip.bin");
  ASSERT_TRUE(local);
  EXPECT_EQ(savetest::ReadBytes(*local), std::string("\0\1\2\3", 4));
  EXPECT_FALSE(source->LocalFile("media/none.bin"));
}

TEST_F(BundleLoadTest, ALoadedPackIsDoneAtTheNextFrameUpdateAndItsFilesAppear) {
  auto request = engine::LoadBundleAsync("scenes/room");
  // The call only starts the request. Its result and the pack's files show up together during the
  // next Step, so code that runs before that must not count on either.
  EXPECT_FALSE(request->isDone());
  EXPECT_FALSE(source->Exists("scenes/Room.json"));
  world.Step();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "");
  ASSERT_TRUE(request->assetBundle());
  EXPECT_EQ(request->assetBundle()->name(), "scenes/room");
  EXPECT_TRUE(source->Exists("scenes/Room.json"));
  EXPECT_EQ(source->List("scenes", ".json"),
            (std::vector<std::string>{"scenes/GameEntry.json", "scenes/Room.json"}));

  // Loaded once: later requests answer the same pack without reading the file again.
  fs::remove(data / "scenes/room");
  // The pack's file is gone by now, so reading it again would end in an error; an empty error and
  // the same pointer show that the loaded pack was reused.
  auto again = engine::LoadBundleAsync("scenes/room");
  world.Step();
  EXPECT_EQ(again->error(), "");
  EXPECT_EQ(again->assetBundle(), request->assetBundle());
}

TEST_F(BundleLoadTest, RequestsMadeTogetherShareOnePack) {
  // No frame runs between the two calls, so the second cannot find a finished pack and has to
  // share the load already under way.
  auto a = engine::LoadBundleAsync("scenes/room");
  auto b = engine::LoadBundleAsync("scenes/room");
  world.Step();
  ASSERT_TRUE(a->assetBundle());
  EXPECT_EQ(a->assetBundle(), b->assetBundle());
  // Mounting the room once per request would make this 3.
  EXPECT_EQ(ContentPacks::Get().mounted().size(), 2u);  // base and the room
}

TEST_F(BundleLoadTest, UnreadablePacksFailWithALogLineAndShowNothing) {
  // Kept in memory because the cases overwrite the file: each spoiler starts from these good
  // bytes, not from what the case before it left behind.
  std::string good = savetest::ReadBytes(data / "scenes/room");
  struct Case {
    const char* what;
    std::string path;
    std::function<void()> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", "scenes/none", [] {}, "no such file"},
      {"truncated", "scenes/room",
       [&] { savetest::WriteBytes(data / "scenes/room", good.substr(0, good.size() / 2)); }, "cut short"},
      {"flipped byte", "scenes/room",
       [&] {
         // Flipping a bit of the last byte keeps the length, so the reason is "damaged" and not
         // "cut short".
         std::string bad = good;
         bad.back() = char(bad.back() ^ 1);
         savetest::WriteBytes(data / "scenes/room", bad);
       },
       "damaged"},
      {"leaves the folder", "../outside", [] {}, "not a path inside the data folder"},
      {"absolute", "/etc/passwd", [] {}, "not a path inside the data folder"},
      {"a folder", "scenes", [] {}, "no such file"},
  };
  // scenes/room fails twice in a row with two different reasons, which shows that a failed load is
  // not remembered: the next request reads the file anew.
  for (const Case& c : cases) {
    c.spoil();
    engine::LogCapture logs;
    auto request = engine::LoadBundleAsync(c.path);
    world.Step();
    EXPECT_TRUE(request->isDone()) << c.what;
    EXPECT_FALSE(request->assetBundle()) << c.what;
    EXPECT_NE(request->error().find(c.reason), std::string::npos) << c.what << ": " << request->error();
    EXPECT_EQ(logs.Count("cannot be read"), 1) << c.what;
    EXPECT_FALSE(source->Exists("scenes/Room.json")) << c.what;
  }
}

TEST_F(BundleLoadTest, FileRequestsReadDataFolderFiles) {
  packtest::WriteTree(data.path(), {{"Videos/Endings/note.txt", "结局"}});
  auto ok = engine::RequestFile("Videos/Endings/note.txt");
  auto missing = engine::RequestFile("Videos/Endings/none.txt");
  // Capturing starts before the outside request is made, so its log line is caught whether it is
  // written at the call or during the Step.
  engine::LogCapture logs;
  // "Videos/.." is the data folder itself, and the second ".." climbs above it.
  auto outside = engine::RequestFile("Videos/../../x");
  world.Step();
  EXPECT_EQ(ok->bytes(), "结局");
  EXPECT_EQ(ok->error(), "");
  EXPECT_NE(missing->error(), "");
  EXPECT_NE(outside->error().find("not a path inside"), std::string::npos);
  EXPECT_TRUE(logs.Contains("file request 'Videos/../../x' failed"));
}

TEST(BundleLoadLoose, AFolderWithoutTheManifestIsLooseContent) {
  savetest::TempDir content;
  engine::World world;
  packtest::WriteTree(content.path(), {{"scenes/A.json", "{}"}});
  auto source = ContentPacks::Get().Open(content.path());
  ASSERT_TRUE(source);
  EXPECT_FALSE(ContentPacks::Get().packed());
  EXPECT_TRUE(source->Exists("scenes/A.json"));

  engine::LogCapture logs;
  EXPECT_FALSE(ContentPacks::Get().Open(content / "none"));
  EXPECT_TRUE(logs.Contains("no data folder"));
}

TEST(BundleLoadLoose, APackedFolderWithADamagedBasePackDoesNotOpen) {
  savetest::TempDir content, data;
  engine::World world;
  packtest::WriteTree(content.path(), {{"scenes/GameEntry.json", "{}"}});
  packtest::Pack(content.path(), data.path());
  // Cuts the base pack down to its first four bytes. The manifest pack stays whole, so the folder
  // still counts as packed and it is the base pack that stops it from opening.
  savetest::WriteBytes(data / "base", "GPAK");
  engine::LogCapture logs;
  EXPECT_FALSE(ContentPacks::Get().Open(data.path()));
  EXPECT_TRUE(logs.Contains("the base pack cannot be read"));
}

}  // namespace
