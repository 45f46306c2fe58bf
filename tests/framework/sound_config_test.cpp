// Sound sets: clips handed out in turn (moving on first) or at random, read from content.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/audio/SoundConfig.h"

namespace {

// Paths in `source->files` carry the `.json` ending while `Load` takes them without it: `t/three`
// finds `t/three.json`. The clips named inside come from the content folder underneath the memory
// source.
struct SoundConfigTest : ::testing::Test {
  engine::World world;
  // The shipped one-shots are the clips; the sets are written here.
  std::shared_ptr<engine::MemorySource> source =
      std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(test_paths::Content()));

  void SetUp() override {
    RegisterFrameworkTypes();
    engine::Assets::Get().SetSource(source);
    source->files["t/three.json"] =
        R"({"type":"SoundConfig","clips":["audio/sound/Click","audio/sound/Typing","audio/sound/Notice"]})";
    source->files["t/none.json"] = R"({"type":"SoundConfig"})";
  }
  SoundConfig* Load(const std::string& path) { return engine::Assets::Get().Load<SoundConfig>(path); }
};

TEST_F(SoundConfigTest, InTurnStartsWithTheSecondClipAndWrapsRound) {
  SoundConfig* set = Load("t/three");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->index, 0);
  std::vector<std::string> names;
  // The index moves before the clip is handed out, so 0 becomes 1 and Typing comes first. Seven
  // draws over three clips are two full rounds and one more, which leaves the index at 7 mod 3 =
  // 1.
  for (int i = 0; i < 7; ++i) names.push_back(set->GetNextClip()->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Typing", "Notice", "Click", "Typing", "Notice", "Click", "Typing"}));
  EXPECT_EQ(set->index, 1);
}

TEST_F(SoundConfigTest, AtRandomEveryClipAboutEquallyOftenWithoutMovingTheTurn) {
  SoundConfig* set = Load("t/three");
  // A fixed seed gives the same draws on each run, so the bounds below cannot fail now and then.
  engine::Random::Get().Seed(17);
  std::map<std::string, int> counts;
  // Each clip is expected 1000 times with a standard deviation of about 26; counts from 881 to
  // 1119 pass.
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) ++counts[set->GetRandomClip()->name];
  ASSERT_EQ(counts.size(), 3u);
  for (auto& [name, n] : counts) {
    SCOPED_TRACE(name);
    EXPECT_GT(n, draws / 3 - 120);  // about four standard deviations either side
    EXPECT_LT(n, draws / 3 + 120);
  }
  EXPECT_EQ(set->index, 0);
}

TEST_F(SoundConfigTest, AnEmptySetGivesNothing) {
  SoundConfig* none = Load("t/none");
  // The set itself must load, so that the null clips below come from its empty list and not from a
  // failed load.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetNextClip(), nullptr);
  EXPECT_EQ(none->GetRandomClip(), nullptr);
  EXPECT_EQ(none->index, 0);
}

}  // namespace
