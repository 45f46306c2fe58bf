// The sample content of endings, cards and messages loads, and each ending finds its media.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/scene/world.h"
#include "engine/ui/sprite.h"
#include "framework/Register.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingRegister.h"
#include "state/message/MessageObject.h"
#include "state/message/MessageRegister.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/OverlayRegister.h"

namespace {

namespace fs = std::filesystem;

fs::path ContentFolder() { return test_paths::Content(); }

// Loads the project's real content, not files made by the test, so an edit to an ending, card or
// message can make these tests fail.
struct SampleContentTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterOverlayTypes();
    RegisterEndingTypes();
    RegisterMessageTypes();
    engine::AddUiLoaders(engine::Assets::Get());
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentFolder()));
  }
};

TEST_F(SampleContentTest, EndingsOfBothKindsLoadAndFindAVideoOrAPicture) {
  // Opened before the first load, so that one line logged by any of the files fails the check at
  // the end.
  engine::LogCapture logs;
  int successes = 0, gameOvers = 0, videos = 0, pictures = 0;
  for (const std::string& file : engine::Assets::Get().source()->List("state/endings", ".json")) {
    // Cuts the five characters of ".json", because Load expects the path without its ending.
    std::string path = file.substr(0, file.size() - 5);
    auto* config = engine::Assets::Get().Load<EndingConfig>(path);
    ASSERT_NE(config, nullptr) << path;
    Ending& e = *config->Ending();
    EXPECT_FALSE(e.endingName.empty()) << path;
    EXPECT_FALSE(e.DisplayName().empty()) << path;
    EXPECT_FALSE(e.Description().empty()) << path;
    // The save time has to be blank in the content itself: a definition describes an ending that
    // nobody has reached yet.
    EXPECT_EQ(e.saveTime, "") << path;
    (e.isGameOverEnding ? gameOvers : successes)++;
    const bool video = e.EndingVideo() != nullptr;
    const bool picture = e.EndingImage() != nullptr;
    // One of the two is enough, and an ending with both counts in both totals.
    EXPECT_TRUE(video || picture) << path;
    if (video) {
      ++videos;
      EXPECT_TRUE(e.EndingVideo()->clip && e.EndingVideo()->clip->ok()) << path;
    }
    if (picture) ++pictures;
  }
  // These minimums also keep the test from passing when the folder is empty or not found, as the
  // loop would then check nothing.
  EXPECT_GE(successes, 2);
  EXPECT_GE(gameOvers, 2);
  EXPECT_GE(videos, 1);
  EXPECT_GE(pictures, 1);
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
}

TEST_F(SampleContentTest, CardsAndMessagesLoad) {
  engine::LogCapture logs;
  int withVideo = 0, timed = 0, waiting = 0;
  for (const std::string& file : engine::Assets::Get().source()->List("state/overlays", ".json")) {
    std::string path = file.substr(0, file.size() - 5);
    auto* config = engine::Assets::Get().Load<OverlayConfig>(path);
    // Stops the test here, because the next line reads through the pointer.
    ASSERT_NE(config, nullptr) << path;
    const Overlay& o = *config->Overlay();
    if (o.VideoClip()) {
      ++withVideo;
      // A clip that opens but holds no frames counts as broken content.
      EXPECT_GT(o.VideoClip()->frameCount(), 0) << path;
    }
    (o.FadeOutOnVideoOver() ? waiting : timed)++;
  }
  EXPECT_GE(withVideo, 1);
  EXPECT_GE(timed, 1);
  EXPECT_GE(waiting, 1);
  for (const std::string& file : engine::Assets::Get().source()->List("state/messages", ".json")) {
    std::string path = file.substr(0, file.size() - 5);
    EXPECT_NE(engine::Assets::Get().Load<MessageObject>(path), nullptr) << path;
  }
  // Loaded here as the more specific class, which the loop above does not check, in order to reach
  // its item text.
  auto* key = engine::Assets::Get().Load<ItemMessageObject>("state/messages/KeyMessages");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->addItemMessage.empty());
  EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
}

}  // namespace
