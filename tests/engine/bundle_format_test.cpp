// Content-pack file format and manifest: what reads back, what is refused, dependency order.
#include <gtest/gtest.h>

#include "engine/bundle/bundle.h"
#include "engine/bundle/format.h"
#include "engine/core/log.h"
#include "engine/register.h"
#include "engine/scene/world.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleManifest;

// Builds the pack that the first two tests read: an ordinary file, an empty one and one with a
// non-ASCII name. The damage test cuts and flips these bytes at fixed offsets, so changing the
// entries can move an offset into another part of the pack.
std::string Sample() {
  return engine::EncodeBundle(
      {{"scenes/A.json", "{\"objects\":[]}"}, {"empty.txt", ""}, {"ui/中文.json", "{}"}});
}

TEST(BundleFormat, FilesReadBackByteForByte) {
  std::string error;
  auto b = AssetBundle::FromBytes("p", Sample(), error);
  ASSERT_TRUE(b) << error;
  // The entries went in with scenes/A.json first, so this order shows that files() lists paths
  // sorted, not as they were added.
  EXPECT_EQ(b->files(), (std::vector<std::string>{"empty.txt", "scenes/A.json", "ui/中文.json"}));
  EXPECT_EQ(b->Read("scenes/A.json"), "{\"objects\":[]}");
  // An empty file still counts as present: Read gives an empty text here, while the missing path
  // below gives no value at all.
  EXPECT_EQ(b->Read("empty.txt"), "");
  EXPECT_EQ(b->Read("ui/中文.json"), "{}");
  EXPECT_FALSE(b->Read("missing.json"));
  EXPECT_TRUE(engine::AssetBundle::FromBytes("none", engine::EncodeBundle({}), error));
}

// Takes the string by value, so the caller's good bytes stay intact. XOR with 0x20 changes exactly
// one bit, so the byte is sure to differ while the length stays the same; `at` must be below the
// size.
std::string Flip(std::string s, size_t at) {
  s[at] = char(s[at] ^ 0x20);
  return s;
}

TEST(BundleFormat, DamagedBytesAreRefusedWithAReason) {
  const std::string good = Sample();
  size_t dataStart = good.find("{\"objects\"");  // first bytes of file data after the index
  ASSERT_NE(dataStart, std::string::npos);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string wrongVersion = good;
  // The first four bytes stay as they were, so the refusal has to come from the version and not
  // from the check for a content pack.
  wrongVersion[4] = 9;
  // EncodeBundle writes the paths it is given, a leaving path and a repeated one alike; it is the
  // reading side that refuses them.
  std::string unsafe = engine::EncodeBundle({{"../up.json", "{}"}});
  std::string twice = engine::EncodeBundle({{"a.json", "1"}, {"a.json", "2"}});
  // The reasons are parts of the expected message. Flipping at dataStart + 3 turns the "b" of
  // "objects" into "B": still valid text of the same length, so only a check over the content can
  // notice it.
  const Case cases[] = {
      {"empty", "", "not a content pack"},
      {"other file", "PK\x03\x04 some archive", "not a content pack"},
      {"version", wrongVersion, "version"},
      {"cut inside the header", good.substr(0, 10), "not a content pack"},
      {"cut inside the index", good.substr(0, 30), "cut short"},
      {"cut inside the data", good.substr(0, good.size() - 1), "cut short"},
      {"extra bytes", good + "x", "after the last file"},
      {"index byte", Flip(good, 25), "damaged"},
      {"data byte", Flip(good, dataStart + 3), "damaged"},
      {"path leaving the pack", unsafe, "outside the pack"},
      {"path twice", twice, "twice"},
  };
  for (const Case& c : cases) {
    // A fresh string per case keeps an earlier reason from satisfying a later search.
    std::string error;
    EXPECT_FALSE(AssetBundle::FromBytes("p", c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

std::unique_ptr<AssetBundleManifest> Manifest(std::vector<AssetBundleManifest::Entry> entries) {
  auto m = std::make_unique<AssetBundleManifest>();
  m->bundles = std::move(entries);
  return m;
}

TEST(BundleManifest, AllDependenciesComeDeepestFirstEachOnce) {
  // scene -> [ui, audio]; ui -> [fonts, common]; audio -> [common]; common -> [fonts]
  auto m = Manifest({{"scenes/a", {"ui", "audio"}, {}},
                     {"ui", {"fonts", "common"}, {}},
                     {"audio", {"common"}, {}},
                     {"common", {"fonts"}, {}},
                     {"fonts", {}, {}}});
  // The walk enters ui first: fonts, then common (its fonts is already listed), then ui itself.
  // audio follows, as its common is already there too.
  EXPECT_EQ(m->GetAllDependencies("scenes/a"), (std::vector<std::string>{"fonts", "common", "ui", "audio"}));
  EXPECT_EQ(m->GetAllDependencies("common"), (std::vector<std::string>{"fonts"}));
  EXPECT_TRUE(m->GetAllDependencies("fonts").empty());
  EXPECT_TRUE(m->GetAllDependencies("not listed").empty());
  EXPECT_EQ(m->GetDirectDependencies("scenes/a"), (std::vector<std::string>{"ui", "audio"}));
}

TEST(BundleManifest, ACycleEndsInsteadOfLooping) {
  auto m = Manifest({{"a", {"b"}, {}}, {"b", {"c"}, {}}, {"c", {"a", "b"}, {}}});
  // From a the walk goes to b, then c. There both a and b are already being visited, so they are
  // skipped and the list fills on the way back: c, then b. The starting bundle is not in its own
  // list.
  EXPECT_EQ(m->GetAllDependencies("a"), (std::vector<std::string>{"c", "b"}));
}

TEST(BundleManifest, LoadsAsAnAssetFromItsPack) {
  engine::World world;
  engine::RegisterEngineTypes();
  engine::RegisterBundleTypes();
  std::string error;
  auto b = AssetBundle::FromBytes(
      "AssetBundle",
      engine::EncodeBundle(
          {{"AssetBundleManifest.json",
            R"({"type":"AssetBundleManifest","bundles":[{"name":"scenes/a","dependencies":["x"],"files":["scenes/A.json"]}]})"},
           {"Broken.json", "{"}}),
      error);
  ASSERT_TRUE(b) << error;
  auto* m = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(m, nullptr);
  // The JSON has no name of its own at the top level, so the asset's name comes from the file it
  // was loaded from.
  EXPECT_EQ(m->name, "AssetBundleManifest");
  EXPECT_EQ(m->GetAllAssetBundles(), (std::vector<std::string>{"scenes/a"}));
  ASSERT_NE(m->BundleOf("scenes/A.json"), nullptr);
  EXPECT_EQ(m->BundleOf("scenes/A.json")->name, "scenes/a");
  EXPECT_EQ(b->LoadAsset<AssetBundleManifest>("AssetBundleManifest"), m);  // once

  engine::LogCapture logs;
  // Both loads give null, one for a file that does not parse and one for a file that is not there;
  // only the log tells them apart.
  EXPECT_EQ(b->LoadAsset("Broken"), nullptr);
  EXPECT_EQ(b->LoadAsset("Absent"), nullptr);
  EXPECT_TRUE(logs.Contains("malformed JSON"));
  EXPECT_TRUE(logs.Contains("no asset 'Absent'"));
}

}  // namespace
