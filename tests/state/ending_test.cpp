// Endings: the order of a completion's notices, recording once per filtered name, media by name,
// and the stored list across runs.
#include "state/ending/Ending.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/image.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "engine/ui/sprite.h"
#include "engine/video/synth.h"
#include "framework/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"
#include "state/ending/EndingManager.h"
#include "state/ending/EndingRegister.h"
#include "state/overlay/OverlayRegister.h"

namespace {

using Keys = Constant::SaveDataConstant;
// The UTF-8 bytes of U+1F600, a character outside the Basic Multilingual Plane. The name filter
// drops it, so a name with this suffix compares equal to the bare name, while the raw field keeps
// it.
const std::string kEmoji = "\xF0\x9F\x98\x80";

// One run of the game against a save folder and a content folder, with a fixed local clock.
struct GameRun {
  // The two pointers below refer to components created in this world, so they are of use only
  // while it lives.
  engine::World world;
  EventComponent* bus = nullptr;
  SaveComponent* save = nullptr;
  int reports = 0;

  // The default clock has single-digit month, day, hour, minute and second, which shows the
  // padding: a save time stamped under it reads "03/05/2024 09:07:03", month first.
  GameRun(const std::filesystem::path& saves, const std::filesystem::path& content,
          engine::DateTime now = {2024, 3, 5, 9, 7, 3}) {
    RegisterFrameworkTypes();
    RegisterSaveTypes();
    RegisterOverlayTypes();
    RegisterEndingTypes();
    engine::AddUiLoaders(engine::Assets::Get());
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content));
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    // Set before the SaveComponent is added further down, so that the component starts out against
    // this run's folder.
    SaveComponent::SetSaveFolder(saves);
    engine::Platform::Get().localNow = [now] { return now; };
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // Counts the reports that the list of reached endings is ready. The handler captures this, so
    // a GameRun must stay at one address; the fixture holds it by unique_ptr and never moves the
    // object itself.
    bus->Subscription<EndingManagerInitSuccessEventArgs>(EventHandler([this](EventArgs&) { ++reports; }));
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
  }
};

// Builds an ending as a designer's asset would hold it. The save time stays empty, so a text found
// there later was stamped by the manager. The gameOver flag decides whether completing it raises
// OnGameOver or OnGameSucceed.
std::unique_ptr<EndingConfig> Config(const std::string& name, bool gameOver = false) {
  auto c = std::make_unique<EndingConfig>();
  c->name = name;
  c->ending->endingName = name;
  c->ending->displayName = "《" + name + "》";
  c->ending->isGameOverEnding = gameOver;
  return c;
}

// Reads the raw endingName field and not EndingName(), so characters the filter would drop still
// show up in a comparison.
std::vector<std::string> Names(const std::vector<std::shared_ptr<Ending>>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e->endingName);
  return out;
}

// The two folders are declared before the run, so they exist when it is built and, as members are
// destroyed in reverse order, are removed only after it is gone.
struct EndingTest : ::testing::Test {
  savetest::TempDir saves;
  savetest::TempDir content;
  std::unique_ptr<GameRun> run = std::make_unique<GameRun>(saves.path(), content.path());
  // Asks for the instance on every call, because Restart replaces the run and a reference kept
  // from before might not belong to the new one.
  EndingManager& manager() { return *EndingManager::Instance(); }

  // Starts a second run on the same folders. The default clock differs from the first run's, so a
  // 2024 time seen afterwards must have come from the save file.
  void Restart(engine::DateTime now = {2030, 1, 1, 0, 0, 0}) {
    // The old run must be gone first: assigning the new one directly would construct it while the
    // old world still existed.
    run.reset();
    run = std::make_unique<GameRun>(saves.path(), content.path(), now);
  }
  void WritePicture(const std::string& path) {
    std::filesystem::create_directories((content / path).parent_path());
    // 4 by 4 pixels of 4 bytes each, 64 bytes in all. A failed ASSERT below leaves only this
    // helper, and the calling test runs on.
    std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    ASSERT_TRUE(engine::WritePng((content / path).string(), 4, 4, rgba));
  }
  void WriteVideo(const std::string& path) {
    std::filesystem::create_directories((content / path).parent_path());
    engine::SynthVideo v;
    v.width = 16;
    v.height = 16;
    v.seconds = 0.5;
    // The writer returns an error text, and the empty text means success.
    ASSERT_EQ(engine::WriteSynthVideo((content / path).string(), v), "");
  }
};

TEST_F(EndingTest, CompletingRaisesTheNoticesInOrderAroundTheRecording) {
  std::vector<std::string> journal;
  auto note = [&](const std::string& what) {
    // The name is copied into the delegate because the parameter may be a temporary that ends with
    // this call. The journal is taken by reference and has to outlive the completions below.
    return engine::Delegate<void(Ending*)>([&, what](Ending* e) {
      // True only if the newest entry of the list is this very object, so each line shows whether
      // the recording came before or after its notice.
      bool recorded = !manager().CompleteEndings().empty() && manager().CompleteEndings().back().get() == e;
      journal.push_back(what + " " + e->endingName + (recorded ? " recorded" : "") +
                        (manager().lastCompleteEnding.get() == e ? " last" : "") + " [" + e->saveTime + "]");
    });
  };
  manager().OnGameEndingCompleted.Add(note("completed"));
  manager().OnGameOver.Add(note("over"));
  manager().OnGameSucceed.Add(note("succeed"));

  auto fall = Config("坠落", true);
  // A game-over ending is never recorded, so this preset time must come through both of its
  // notices untouched.
  fall->ending->saveTime = "01/01/2020 00:00:00";
  auto rain = Config("雨夜");
  manager().CompleteEnding(fall->Ending());
  manager().CompleteEnding(rain->Ending());
  // Moves the clock before the repeat: had the repeat stamped the ending again, its lines would
  // show 2025 instead of 2024.
  engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 12, 31, 23, 59, 59}; };
  manager().CompleteEnding(rain->Ending());  // a repeat records nothing but raises everything
  manager().CompleteEnding(nullptr);

  // Three completions give two lines each and the null gives none. For the first success,
  // lastCompleteEnding is set before "completed", and the time and the list entry appear between
  // "completed" and "succeed".
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "completed 坠落 last [01/01/2020 00:00:00]",
                         "over 坠落 last [01/01/2020 00:00:00]",
                         "completed 雨夜 last []",
                         "succeed 雨夜 recorded last [03/05/2024 09:07:03]",
                         "completed 雨夜 recorded last [03/05/2024 09:07:03]",
                         "succeed 雨夜 recorded last [03/05/2024 09:07:03]",
                     }));
  EXPECT_EQ(Names(manager().CompleteEndings()), (std::vector<std::string>{"雨夜"}));
  // The list shares the asset's own record instead of copying it, so a change to one is seen
  // through the other.
  EXPECT_EQ(manager().CompleteEndings()[0], rain->Ending());
  EXPECT_EQ(manager().lastCompleteEnding, rain->Ending());
}

TEST_F(EndingTest, NamesAreComparedAfterTheFilter) {
  Ending stored;
  stored.endingName = "A";
  stored.saveTime = "02/02/2022 02:02:02";
  // Fills the list as a restore would, with a record no asset owns, so the completion below meets
  // an equal name on a different object.
  manager().InitCompleteEndings(std::vector<Ending>{stored});
  auto withEmoji = Config("A" + kEmoji);
  manager().CompleteEnding(withEmoji->Ending());
  ASSERT_EQ(manager().CompleteEndings().size(), 1u);
  EXPECT_EQ(manager().CompleteEndings()[0]->saveTime, "02/02/2022 02:02:02");
  // The time is stamped only when an ending is recorded. This one counted as already reached, so
  // its own record stays blank.
  EXPECT_EQ(withEmoji->Ending()->saveTime, "");
  // The asset's record removes the stored one: a different object with the same filtered name.
  auto plain = Config("A\xEF\xBF\xBD");
  // The name here is "A" followed by the bytes of U+FFFD, the replacement character, which the
  // filter drops as well. What is left is "A", enough to match the stored record.
  manager().RemoveEnding(*plain->Ending());
  EXPECT_TRUE(manager().CompleteEndings().empty());
  manager().RemoveEnding(*plain->Ending());  // none there: nothing happens
  EXPECT_EQ(withEmoji->Ending()->EndingName(), "A");
  withEmoji->ending->displayName = "标题" + kEmoji;
  withEmoji->ending->description = "说明\xEF\xBF\xBD";
  EXPECT_EQ(withEmoji->Ending()->DisplayName(), "标题");
  EXPECT_EQ(withEmoji->Ending()->Description(), "说明");
}

TEST_F(EndingTest, SaveTimeTextsFollowTheDetail) {
  auto rain = Config("雨夜");
  // Adding directly stamps the time too, with no need to go through CompleteEnding.
  manager().AddEnding(rain->Ending());
  const Ending& e = *rain->Ending();
  EXPECT_EQ(e.saveTime, "03/05/2024 09:07:03");
  // The detail counts the parts shown from the year on: 4 ends at the hour and 6 at the second.
  // Numbers lose their leading zeros, so "09:07:03" becomes 9, 7 and 3. Below 1 or above 6 the
  // text is empty.
  EXPECT_EQ(e.DateTimeToString(4), "2024年3月5日\n9点");
  EXPECT_EQ(e.DateTimeToString(6), "2024年3月5日\n9点7分3秒");
  EXPECT_EQ(e.DateTimeToString(0), "");
  EXPECT_EQ(e.DateTimeToString(7), "");
  Ending broken;
  // A date with no time of day does not parse as a whole, so even a detail that stops before the
  // hour gives an empty text.
  broken.saveTime = "03/05/2024";
  EXPECT_FALSE(broken.SaveTime());
  EXPECT_EQ(broken.DateTimeToString(3), "");
}

TEST_F(EndingTest, MediaAreFoundByTheUnfilteredNameOnceAndKept) {
  // The file name carries the emoji. A lookup by the filtered name would search for 雨夜.mp4 and
  // find nothing.
  WriteVideo("Videos/Endings/雨夜" + kEmoji + ".mp4");
  WritePicture("Images/Endings/坠落.png");
  auto rain = Config("雨夜" + kEmoji);
  auto fall = Config("坠落", true);
  auto none = Config("无声");
  engine::LogCapture logs;

  VideoClipAsset* video = rain->Ending()->EndingVideo();
  ASSERT_NE(video, nullptr);
  EXPECT_GT(video->frameCount(), 0);
  // The first lookup leaves its result in the field, and the second call returns the same object.
  EXPECT_EQ(rain->Ending()->endingVideo.get(), video);
  EXPECT_EQ(rain->Ending()->EndingVideo(), video);
  EXPECT_EQ(rain->Ending()->EndingImage(), nullptr);

  engine::Texture2D* picture = fall->Ending()->EndingImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 4);
  EXPECT_EQ(fall->Ending()->EndingVideo(), nullptr);

  EXPECT_EQ(none->Ending()->EndingVideo(), nullptr);
  EXPECT_EQ(none->Ending()->EndingImage(), nullptr);
  // An ending without one of its media is usual: nothing is logged for it.
  EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;

  // A picture the designer set wins over the one found by name.
  engine::Texture2D* own =
      engine::Texture2D::Create(engine::Image{2, 2, 4, std::vector<uint8_t>(16, 0)}, "own");
  fall->ending->endingImage = engine::Ref<engine::Texture2D>(own);
  EXPECT_EQ(fall->Ending()->EndingImage(), own);
}

TEST_F(EndingTest, ANameThatWouldLeaveTheMediaFoldersIsRefusedWithOneLogLine) {
  // This file lies one level above Images/Endings, just where "../secret" would lead. The lookup
  // could find it, so a null result comes from the refusal and not from a missing file.
  WritePicture("Images/secret.png");
  // The names cover both kinds of slash, an absolute path, and one that enters a folder before
  // climbing out: "a/../../secret" goes down one level and up two.
  for (const std::string& name : {std::string("../secret"), std::string("..\\secret"),
                                  std::string("/etc/passwd"), std::string("a/../../secret")}) {
    auto bad = Config(name);
    engine::LogCapture logs;
    EXPECT_EQ(bad->Ending()->EndingImage(), nullptr) << name;
    EXPECT_EQ(bad->Ending()->EndingVideo(), nullptr) << name;
    // The picture and the video getter share one line per ending, so asking for both does not log
    // twice.
    EXPECT_EQ(logs.Count("no video or picture is looked up"), 1) << name;
  }
}

TEST_F(EndingTest, ReachedEndingsAreThereInTheNextRunWithTheirFirstTime) {
  WritePicture("Images/Endings/雨夜.png");
  std::filesystem::create_directories(content / "overlays");
  savetest::WriteBytes(content / "overlays/Rain.json",
                       R"({"type": "OverlayConfig", "overlay": {"description": "雨"}})");
  auto rain = Config("雨夜");
  rain->ending->overlayConfig = engine::Assets::Get().Load<OverlayConfig>("overlays/Rain");
  rain->ending->loop = true;
  // Looks the picture up before saving, so that the record holds one at that moment; the second
  // half of the test shows that it is not written out.
  ASSERT_NE(rain->Ending()->EndingImage(), nullptr);
  auto fall = Config("坠落", true);
  manager().CompleteEnding(rain->Ending());
  // Completed last, yet absent from the stored records, since a game-over ending does not enter
  // the list.
  manager().CompleteEnding(fall->Ending());
  // What the in-game procedure stores after each ending.
  ASSERT_TRUE(run->save->Save(Keys::GameEndingsKey, manager().CompleteEndingsRecords()));
  // Drops this test's own config, so that the checks after the restart rest on what was stored.
  rain.reset();
  Restart();

  EXPECT_TRUE(manager().LoadCompleteEndings());
  EXPECT_EQ(run->reports, 1);
  ASSERT_EQ(Names(manager().CompleteEndings()), (std::vector<std::string>{"雨夜"}));
  Ending& stored = *manager().CompleteEndings()[0];
  EXPECT_EQ(stored.saveTime, "03/05/2024 09:07:03");
  EXPECT_EQ(stored.displayName, "《雨夜》");
  EXPECT_TRUE(stored.loop);
  ASSERT_TRUE(stored.overlayConfig);
  EXPECT_EQ(stored.overlayConfig->Overlay()->description, "雨");
  // The picture found by name was not stored with the record; it is found by name again.
  EXPECT_FALSE(stored.endingImage);
  EXPECT_NE(stored.EndingImage(), nullptr);
  EXPECT_EQ(manager().lastCompleteEnding, nullptr);

  auto again = Config("雨夜");
  // Completing it under the 2030 clock adds no second entry and leaves the restored first time in
  // place.
  manager().CompleteEnding(again->Ending());
  EXPECT_EQ(manager().CompleteEndings().size(), 1u);
  EXPECT_EQ(manager().CompleteEndings()[0]->saveTime, "03/05/2024 09:07:03");
}

TEST_F(EndingTest, AStoredReferenceThatCannotBeRestoredReadsAsUnsetAndTheRestStays) {
  // Saving an empty list creates the row, which the UPDATE below needs because it changes only
  // rows that exist. The JSON sits inside an SQL text in single quotes and so may not contain one
  // itself.
  run->save->Save(Keys::GameEndingsKey, std::vector<Ending>{});
  savetest::ExecRaw(
      saves / StashloHelper::kFileName,
      "UPDATE entries SET value = '[{\"endingName\": \"雨夜\", \"overlayConfig\": {\"asset\": \"gone/Card\"},"
      " \"endingVideo\": {\"asset\": \"../../outside\"}}, {\"endingName\": \"晴天\"}]' "
      "WHERE name = 'GameEndings'");
  Restart();
  engine::LogCapture logs;
  EXPECT_TRUE(manager().LoadCompleteEndings());
  EXPECT_EQ(Names(manager().CompleteEndings()), (std::vector<std::string>{"雨夜", "晴天"}));
  // One reference names a missing asset and the other a path that leads out of the content. Each
  // costs only its own field: the record keeps its name and the next record is still read.
  EXPECT_FALSE(manager().CompleteEndings()[0]->overlayConfig);
  EXPECT_FALSE(manager().CompleteEndings()[0]->endingVideo);
  EXPECT_TRUE(logs.Contains("gone/Card"));
  EXPECT_TRUE(logs.Contains("outside"));
}

TEST_F(EndingTest, BadStoredListsNeverCrashAndTheStartUpStillHearsTheReport) {
  struct Case {
    const char* what;
    const char* value;
    std::vector<std::string> names;
  };
  // Text that cannot be read as a list of records gives an empty list. An unreadable time is
  // milder: saveTime is plain text in the record, so the ending stays and only its formatted time
  // is empty.
  const Case cases[] = {
      {"damaged JSON", "[{\"endingName\"", {}},
      {"a field of the wrong kind", "[{\"endingName\": 5}]", {}},
      {"null", "null", {}},
      {"a null element", "[null]", {}},
      {"an unreadable time", "[{\"endingName\": \"雨夜\", \"saveTime\": \"soon\"}]", {"雨夜"}},
  };
  for (const Case& c : cases) {
    // A new run for each case puts the report counter back to zero, so exactly one report is
    // expected every time.
    Restart();
    run->save->Save(Keys::GameEndingsKey, std::vector<Ending>{});
    savetest::ExecRaw(saves / StashloHelper::kFileName,
                      std::string("UPDATE entries SET value = '") + c.value + "' WHERE name = 'GameEndings'");
    engine::LogCapture logs;
    EXPECT_TRUE(manager().LoadCompleteEndings()) << c.what;
    EXPECT_EQ(run->reports, 1) << c.what;
    EXPECT_EQ(Names(manager().CompleteEndings()), c.names) << c.what;
    // Checked before any time is formatted below, so the line has to come from the load itself.
    EXPECT_FALSE(logs.lines().empty()) << c.what;
    for (const auto& e : manager().CompleteEndings()) EXPECT_EQ(e->DateTimeToString(6), "") << c.what;
  }
}

TEST_F(EndingTest, AListKeyHoldingAnotherKindOfValueReadsAsEmpty) {
  run->save->Save(Keys::GameEndingsKey, 5);
  Restart();
  engine::LogCapture logs;
  // The result tells that something is stored under the key, not that it could be read: the number
  // 5 still gives true, one report and an empty list.
  EXPECT_TRUE(manager().LoadCompleteEndings());
  EXPECT_EQ(run->reports, 1);
  EXPECT_TRUE(manager().CompleteEndings().empty());
  EXPECT_FALSE(logs.lines().empty());
}

TEST_F(EndingTest, BrokenMediaFilesGiveNoPictureAndAClipThatCannotPlay) {
  std::filesystem::create_directories(content / "Images/Endings");
  std::filesystem::create_directories(content / "Videos/Endings");
  savetest::WriteBytes(content / "Images/Endings/碎片.png", "not a picture");
  savetest::WriteBytes(content / "Videos/Endings/碎片.mp4", std::string(512, 'x'));
  auto broken = Config("碎片");
  engine::LogCapture logs;
  EXPECT_EQ(broken->Ending()->EndingImage(), nullptr);
  // Remembers the log size after the first failure. If the second call tried the file again, its
  // complaint would make the log grow.
  const size_t lines = logs.lines().size();
  EXPECT_EQ(broken->Ending()->EndingImage(), nullptr);
  EXPECT_EQ(logs.lines().size(), lines);  // not tried again
  VideoClipAsset* video = broken->Ending()->EndingVideo();
  ASSERT_NE(video, nullptr);
  // Broken video differs from a broken picture: the caller gets an asset that is not null and must
  // check its clip before playing it.
  EXPECT_FALSE(video->clip && video->clip->ok());
  EXPECT_TRUE(logs.Contains("碎片"));
}

TEST_F(EndingTest, TheStartUpLoadWithoutAStoredListLeavesTheCountingToTheCaller) {
  // With no stored list there is no report either, so a caller waiting for one has to go on to
  // InitCompleteEndings itself.
  EXPECT_FALSE(manager().LoadCompleteEndings());
  EXPECT_EQ(run->reports, 0);
  Ending kept;
  kept.endingName = "雨夜";
  manager().InitCompleteEndings(std::vector<Ending>{kept});
  manager().InitCompleteEndings(std::nullopt);  // null: the list stays
  EXPECT_EQ(Names(manager().CompleteEndings()), (std::vector<std::string>{"雨夜"}));
  manager().InitCompleteEndings(std::vector<Ending>{});  // the empty list replaces it
  EXPECT_TRUE(manager().CompleteEndings().empty());
  // Each of the three InitCompleteEndings calls reports, including the one with null that changed
  // nothing.
  EXPECT_EQ(run->reports, 3);
}

TEST_F(EndingTest, DesignersCompleteAnEndingThroughTheBoundMethod) {
  auto rain = Config("雨夜");
  const engine::MethodInfo* m = EndingConfig::StaticType().FindMethod("CompleteThisEnding");
  ASSERT_NE(m, nullptr);
  // Calls by name with no arguments, as a designer's event does. The effect matches CompleteEnding
  // on the config's own record, which becomes both the last ending and a list entry.
  m->call(*rain, {});
  EXPECT_EQ(manager().lastCompleteEnding, rain->Ending());
  EXPECT_EQ(Names(manager().CompleteEndings()), (std::vector<std::string>{"雨夜"}));
}

}  // namespace
