// The pack build step: which files go where, what it refuses, what it writes and removes.
#include <gtest/gtest.h>

#include "engine/bundle/bundle.h"
#include "engine/bundle/pack.h"
#include "engine/bundle/packs.h"
#include "engine/bundle_test_util.h"
#include "engine/data/content.h"
#include "engine/save_test_util.h"

namespace {

namespace fs = std::filesystem;
using packtest::WriteTree;

// Returns a pointer into `plan`, or null when no bundle has that name. It is good only while the
// plan lives and its bundle list is unchanged.
const engine::PackPlan::Bundle* Find(const engine::PackPlan& plan, const std::string& name) {
  for (auto& b : plan.bundles)
    if (b.name == name) return &b;
  return nullptr;
}

TEST(BundlePack, ScenesGetPacksOfTheirLowerCaseNameAndTheRestGoesToBase) {
  savetest::TempDir dir;
  // Only files directly in scenes/ get their own packs, so scenes/parts/Piece.json goes to base,
  // and so does ui/forms/MainMenu.json despite its name. Names starting with a dot are left out
  // before their content is looked at: .hidden/x.json is not JSON, yet planning succeeds.
  WriteTree(dir.path(), {{"scenes/GameEntry.json", "{}"},
                         {"scenes/MainMenu.json", "{}"},
                         {"scenes/Pandrel_Text.json", "{}"},
                         {"scenes/parts/Piece.json", "{}"},
                         {"ui/forms/MainMenu.json", "{}"},
                         {"audio/click.wav", "RIFF"},
                         {".hidden/x.json", "not json"},
                         {"ui/.swap", "x"}});
  std::string error;
  auto plan = engine::PlanPacks(dir.path(), error);
  ASSERT_TRUE(plan) << error;
  // The base pack plus one for MainMenu and one for Pandrel_Text. GameEntry gets none, since the
  // entry scene stays in base.
  ASSERT_EQ(plan->bundles.size(), 3u);
  EXPECT_EQ(plan->bundles[0].name, "base");
  EXPECT_EQ(plan->bundles[0].files,
            (std::vector<std::string>{"audio/click.wav", "scenes/GameEntry.json", "scenes/parts/Piece.json",
                                      "ui/forms/MainMenu.json"}));
  ASSERT_TRUE(Find(*plan, "scenes/mainmenu"));
  EXPECT_EQ(Find(*plan, "scenes/mainmenu")->files, (std::vector<std::string>{"scenes/MainMenu.json"}));
  ASSERT_TRUE(Find(*plan, "scenes/pandrel_text"));
}

TEST(BundlePack, PacksJsonGroupsSharedFilesAndDeclaresDependencies) {
  savetest::TempDir dir;
  WriteTree(dir.path(), {{"packs.json", R"({"bundles":[
      {"name":"shared/ui","include":["ui/","fonts/main.json"],"dependencies":["shared/fonts"]},
      {"name":"shared/fonts","include":["fonts/"]},
      {"name":"scenes/mainmenu","dependencies":["shared/ui"]}]})"},
                         {"scenes/MainMenu.json", "{}"},
                         {"ui/a.json", "{}"},
                         {"fonts/main.json", "{}"},
                         {"fonts/other.json", "{}"},
                         {"misc.txt", "x"}});
  std::string error;
  auto plan = engine::PlanPacks(dir.path(), error);
  ASSERT_TRUE(plan) << error;
  // fonts/main.json matches both the exact entry of shared/ui and the fonts/ folder of
  // shared/fonts. A file goes into one pack only, so the next check finds just other.json in
  // shared/fonts.
  EXPECT_EQ(Find(*plan, "shared/ui")->files, (std::vector<std::string>{"fonts/main.json", "ui/a.json"}));
  EXPECT_EQ(Find(*plan, "shared/fonts")->files, (std::vector<std::string>{"fonts/other.json"}));
  // This pack's entry in packs.json has no include list. It adds dependencies to the pack that the
  // scene gets anyway and does not replace its file.
  EXPECT_EQ(Find(*plan, "scenes/mainmenu")->files, (std::vector<std::string>{"scenes/MainMenu.json"}));
  // Only the declared dependency is stored; shared/fonts, which is reached through shared/ui, is
  // not added here.
  EXPECT_EQ(Find(*plan, "scenes/mainmenu")->dependencies, (std::vector<std::string>{"shared/ui"}));
  // packs.json steers the packing and is not packed itself, so misc.txt is the only file left for
  // base.
  EXPECT_EQ(Find(*plan, "base")->files, (std::vector<std::string>{"misc.txt"}));
}

TEST(BundlePack, UnsoundContentOrConfigurationIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* reason;
  };
  // Some cases clash only through the rules for names. Menu.json and menu.json both lower to
  // scenes/menu. A pack called "scenes" would be a file exactly where the pack scenes/a needs a
  // folder. "AssetBundle" is taken by the file that holds the manifest.
  const Case cases[] = {
      {"malformed scene", {{"scenes/A.json", "{\"objects\": ["}}, "scenes/A.json: malformed JSON"},
      {"two scenes, one pack", {{"scenes/Menu.json", "{}"}, {"scenes/menu.json", "{}"}}, "share one pack"},
      {"unknown dependency",
       {{"packs.json", R"({"bundles":[{"name":"a","dependencies":["b"]}]})"}},
       "depends on 'b'"},
      {"depends on base",
       {{"packs.json", R"({"bundles":[{"name":"a","dependencies":["base"]}]})"}},
       "depends on 'base'"},
      {"cycle",
       {{"packs.json",
         R"({"bundles":[{"name":"a","dependencies":["b"]},{"name":"b","dependencies":["a"]}]})"}},
       "lead back"},
      {"reserved name", {{"packs.json", R"({"bundles":[{"name":"AssetBundle"}]})"}}, "reserved"},
      {"name leaving the folder", {{"packs.json", R"({"bundles":[{"name":"../x"}]})"}}, "not a pack name"},
      {"declared twice", {{"packs.json", R"({"bundles":[{"name":"a"},{"name":"a"}]})"}}, "twice"},
      {"file where a folder goes",
       {{"packs.json", R"({"bundles":[{"name":"scenes"}]})"}, {"scenes/A.json", "{}"}},
       "needs a folder"},
      {"entry scene moved",
       {{"packs.json", R"({"bundles":[{"name":"x","include":["scenes/"]}]})"},
        {"scenes/GameEntry.json", "{}"}},
       "must stay in the base pack"},
      {"bad packs.json", {{"packs.json", R"({"bundles":{}})"}}, "packs.json"},
  };
  for (const Case& c : cases) {
    // A new folder per case, so no packs.json or scene from an earlier case takes part in the next
    // plan.
    savetest::TempDir dir;
    WriteTree(dir.path(), c.files);
    std::string error;
    EXPECT_FALSE(engine::PlanPacks(dir.path(), error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BundlePack, WritesPacksAndManifestAndRemovesOnlyStalePacks) {
  savetest::TempDir content, data;
  WriteTree(content.path(),
            {{"scenes/GameEntry.json", "{}"}, {"scenes/Old.json", "{}"}, {"scenes/Keep.json", "{}"}});
  packtest::Pack(content.path(), data.path());
  // Put straight into the data folder after the first packing, so the second run meets a file that
  // it did not write.
  WriteTree(data.path(), {{"notes.txt", "not a pack"}});
  ASSERT_TRUE(fs::exists(data / "scenes/old"));
  // Taken between the two runs: if the second run wrote the pack again, even with equal bytes, the
  // file would get a newer time.
  auto keepTime = fs::last_write_time(data / "scenes/keep");

  // Between the runs one scene goes, one comes and Keep.json stays untouched, so the second run
  // has a pack to remove, one to add and one to leave as it is.
  fs::remove(content / "scenes/Old.json");
  WriteTree(content.path(), {{"scenes/New.json", "{}"}});
  packtest::Pack(content.path(), data.path());
  EXPECT_FALSE(fs::exists(data / "scenes/old"));
  EXPECT_TRUE(fs::exists(data / "scenes/new"));
  EXPECT_TRUE(fs::exists(data / "notes.txt"));                     // not ours: left alone
  EXPECT_EQ(fs::last_write_time(data / "scenes/keep"), keepTime);  // unchanged: not rewritten

  std::string error;
  auto manifestPack = engine::ReadBundleFile(data / "AssetBundle", "AssetBundle", error);
  ASSERT_TRUE(manifestPack) << error;
  auto text = manifestPack->Read("AssetBundleManifest.json");
  ASSERT_TRUE(text);
  engine::Json j = engine::Json::parse(*text);
  EXPECT_EQ(j["type"], "AssetBundleManifest");
  std::vector<std::string> names;
  for (auto& b : j["bundles"]) names.push_back(b["name"]);
  // The manifest lists base along with the scene packs, but not the AssetBundle pack it is stored
  // in, and the removed scenes/old is gone from it as well.
  EXPECT_EQ(names, (std::vector<std::string>{"base", "scenes/keep", "scenes/new"}));
  auto base = engine::ReadBundleFile(data / "base", "base", error);
  ASSERT_TRUE(base) << error;
  EXPECT_TRUE(base->Contains("scenes/GameEntry.json"));
}

}  // namespace
