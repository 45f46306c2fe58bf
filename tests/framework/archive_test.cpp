// Achievements: the record's texts and dates, reaching once per filtered name, the start-up load.
#include "framework/archive/Archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/platform/platform.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/archive/ArchiveRegister.h"
#include "framework/archive/RecordText.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"

namespace {

using Keys = Constant::SaveDataConstant;

// The bytes are the UTF-8 form of one character that takes four bytes. Two names that differ only
// by this text are equal once filtered, and the tests below build their repeats that way.
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, outside the basic plane

// One run of the game: a world with the bus, the save store in `folder` and a fixed local clock.
struct GameRun {
  // Declared first and so destroyed last. The bus and save pointers below point at components that
  // belong to objects of this world and must not be used after it.
  engine::World world;
  EventComponent* bus = nullptr;
  SaveComponent* save = nullptr;
  int reports = 0;

  // The order matters: types are registered before the first object is made, and the save folder
  // and the clock are set before the save component exists. The default date has one-digit month,
  // day, minute and second values, which makes zero padding visible in the texts.
  explicit GameRun(const std::filesystem::path& folder, engine::DateTime now = {2025, 1, 9, 14, 5, 9}) {
    RegisterFrameworkTypes();
    RegisterSaveTypes();
    RegisterArchiveTypes();
    // Lists the save helper class under the game module by hand, ahead of the save component that
    // is created further down.
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    SaveComponent::SetSaveFolder(folder);
    // The lambda keeps its own copy of the date, so the clock still works after the constructor
    // has returned.
    engine::Platform::Get().localNow = [now] { return now; };
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // The handler captures this, so a GameRun has to stay at its address while the bus can call
    // it. The fixture therefore holds it through a pointer.
    bus->Subscription<ArchiveManagerInitSuccessEventArgs>(EventHandler([this](EventArgs&) { ++reports; }));
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
  }
};

// Builds an achievement asset in memory. An empty title falls back to the name: Config("重逢") shows
// 重逢 as both name and display name, while Config("初见", "第一次见面") keeps the two apart.
std::unique_ptr<ArchiveConfig> Config(const std::string& name, const std::string& title = "") {
  auto c = std::make_unique<ArchiveConfig>();
  c->name = name;
  c->archive->archiveName = name;
  c->archive->displayName = title.empty() ? name : title;
  return c;
}

// Reads the raw field and not the filtering getter, so an emoji left in a stored name would show
// up in a comparison.
std::vector<std::string> Names(const std::vector<std::shared_ptr<Archive>>& list) {
  std::vector<std::string> out;
  for (const auto& a : list) out.push_back(a->archiveName);
  return out;
}

// The folder is declared before the run, so it exists when the save store opens and goes away only
// after the run is destroyed. manager() asks for the instance on each call, because a test that
// replaces the run must reach the manager of the new one.
struct ArchiveTest : ::testing::Test {
  savetest::TempDir dir;
  std::unique_ptr<GameRun> run = std::make_unique<GameRun>(dir.path());
  ArchiveManager& manager() { return *ArchiveManager::Instance(); }
};

TEST(RecordTextTest, TheFilterDropsWhatLiesOutsideTheBasicPlaneAndTheReplacementCharacter) {
  // Some literals are split after a hex escape because an escape swallows every hex digit that
  // follows: "\x80B" would be read as one escape and not as a byte followed by the letter B.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A" + kEmoji, "A"},
      {kEmoji + "结局" + kEmoji + kEmoji, "结局"},
      {"A\xEF\xBF\xBD", "A"},  // U+FFFD
      {"A\xED\xA0\x80"
       "B",
       "AB"},  // an encoded surrogate is not text
      {"A\xFF"
       "B\xC3",
       "AB"},  // stray and cut bytes
      {"雨夜里的告别", "雨夜里的告别"},
      {"\xEF\xBF\xBC", "\xEF\xBF\xBC"},  // U+FFFC, the last plane character before it, stays
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FilterSurrogates(in), out) << in;
}

// Each detail from 1 to 6 adds one unit, and the hour starts a second line. Minute 5 is written
// 5分, not 05分. A detail outside the range gives empty text, not the nearest valid form.
TEST(RecordTextTest, DatesAreChineseWithoutLeadingZerosAndOnlyForDetailsOneToSix) {
  const engine::DateTime d{2025, 1, 9, 14, 5, 9};
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""},
      {1, "2025年"},
      {2, "2025年1月"},
      {3, "2025年1月9日"},
      {4, "2025年1月9日\n14点"},
      {5, "2025年1月9日\n14点5分"},
      {6, "2025年1月9日\n14点5分9秒"},
      {7, ""},
      {-1, ""},
  };
  for (const auto& [detail, text] : cases) EXPECT_EQ(DateTimeToChinese(d, detail), text) << detail;
  // A missing date gives empty text even with a valid detail.
  EXPECT_EQ(DateTimeToChinese(std::nullopt, 6), "");
}

TEST_F(ArchiveTest, TheRecordStampsItsLocalTimeInTheStoredFormAndReadsItBack) {
  Archive a;
  a.archiveName = "初见" + kEmoji;
  a.displayName = "第一次" + kEmoji;
  a.description = "\xEF\xBF\xBD说明";
  EXPECT_EQ(a.ArchiveName(), "初见");
  EXPECT_EQ(a.DisplayName(), "第一次");
  EXPECT_EQ(a.Description(), "说明");
  EXPECT_EQ(a.archiveName, "初见" + kEmoji);  // the field itself keeps its text
  EXPECT_EQ(a.DateTimeToString(6), "");       // not reached yet
  a.SetSaveDateTime();
  // The stored form puts the month first and pads with zeros, so 01/09/2025 is the 9th of January.
  // The time comes from the clock that GameRun installed.
  EXPECT_EQ(a.saveTime, "01/09/2025 14:05:09");
  EXPECT_EQ(a.SaveTime(), (engine::DateTime{2025, 1, 9, 14, 5, 9}));
  EXPECT_EQ(a.DateTimeToString(6), "2025年1月9日\n14点5分9秒");
  // Three ways to fail: no date at all, the right shape with month 13, day 40 and hour 25, and a
  // real date in another order. Each reads back as no date, which in turn gives empty text.
  for (const char* bad : {"garbage", "13/40/2025 25:00:00", "2025-01-09 14:05:09"}) {
    a.saveTime = bad;
    EXPECT_FALSE(a.SaveTime()) << bad;
    EXPECT_EQ(a.DateTimeToString(3), "") << bad;
  }
}

TEST_F(ArchiveTest, AnAchievementIsReachedOncePerFilteredNameAndOnlyTheFirstReachIsStamped) {
  std::vector<std::string> heard;
  // The handler notes the time along with the name, which proves that the record is already
  // stamped when the event is raised.
  manager().OnArchiveCompleted.Add(engine::Delegate<void(Archive*)>(
      [&](Archive* a) { heard.push_back(a->archiveName + " " + a->saveTime); }));
  auto first = Config("初见");
  // The raw name differs from the first one, but both filter to 初见, so this counts as the same
  // achievement.
  auto again = Config("初见" + kEmoji);
  auto other = Config("重逢");

  manager().CompleteArchive(first->Archive());
  // The clock moves on after the first reach. A second stamp on 初见 would carry the 2026 date and
  // be noticed.
  engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 2, 1, 8, 0, 0}; };
  manager().CompleteArchive(again->Archive());
  manager().CompleteArchive(first->Archive());
  // A null record is ignored: nothing is raised and the list does not grow.
  manager().CompleteArchive(nullptr);
  manager().CompleteArchive(other->Archive());

  EXPECT_EQ(heard, (std::vector<std::string>{"初见 01/09/2025 14:05:09", "重逢 02/01/2026 08:00:00"}));
  ASSERT_EQ(manager().CompleteArchives().size(), 2u);
  EXPECT_EQ(manager().CompleteArchives()[0], first->Archive());  // the asset's own record
  EXPECT_EQ(again->Archive()->saveTime, "");                     // the repeat was not stamped
}

TEST_F(ArchiveTest, DesignersCompleteAnAchievementThroughTheBoundMethod) {
  auto config = Config("隐藏的门");
  // The method is looked up by its text name, so a rename that misses the binding fails here and
  // not at compile time. The second call below must add nothing.
  const engine::MethodInfo* m = ArchiveConfig::StaticType().FindMethod("CompleteThisArchive");
  ASSERT_NE(m, nullptr);
  m->call(*config, {});
  m->call(*config, {});
  EXPECT_EQ(Names(manager().CompleteArchives()), (std::vector<std::string>{"隐藏的门"}));
}

TEST_F(ArchiveTest, ReachedAchievementsAreThereInTheNextRunAndStillMatchByName) {
  auto config = Config("初见", "第一次见面");
  manager().CompleteArchive(config->Archive());
  // What the in-game procedure stores after a new achievement.
  ASSERT_TRUE(run->save->Save(Keys::GameArchivesKey, manager().CompleteArchivesRecords()));
  // The old run has to go first. Assigning directly would build the new run before destroying the
  // old one, and two save stores would share the folder for a moment.
  run.reset();

  // The clock now says 2030, so the 2025 stamp checked below can only have come from the store.
  run = std::make_unique<GameRun>(dir.path(), engine::DateTime{2030, 6, 6, 6, 6, 6});
  EXPECT_TRUE(manager().LoadArchives());
  EXPECT_EQ(run->reports, 1);
  ASSERT_EQ(manager().CompleteArchives().size(), 1u);
  const Archive& stored = *manager().CompleteArchives()[0];
  EXPECT_EQ(stored.displayName, "第一次见面");
  EXPECT_EQ(stored.saveTime, "01/09/2025 14:05:09");
  // A new asset object for the same achievement is already reached: nothing is stamped or raised.
  int raised = 0;
  manager().OnArchiveCompleted.Add(engine::Delegate<void(Archive*)>([&](Archive*) { ++raised; }));
  // The extra emoji shows that stored records are matched by filtered name, not by raw text or by
  // object.
  auto reloaded = Config("初见" + kEmoji);
  manager().CompleteArchive(reloaded->Archive());
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(reloaded->Archive()->saveTime, "");
  EXPECT_EQ(manager().CompleteArchives().size(), 1u);
}

TEST_F(ArchiveTest, WithNothingStoredTheLoadAnswersFalseAndDoesNotReport) {
  // Nothing stored is the one case here that answers false. A damaged value, as in the next test,
  // answers true and is reported.
  EXPECT_FALSE(manager().LoadArchives());
  EXPECT_EQ(run->reports, 0);
  EXPECT_TRUE(manager().CompleteArchives().empty());
}

TEST_F(ArchiveTest, BadStoredListsStartEmptyOrKeepTheirRecordsWithoutADateAndAlwaysReport) {
  struct Case {
    const char* what;
    const char* value;
    std::vector<std::string> names;
    const char* logged;
  };
  const Case cases[] = {
      {"damaged JSON", "[{\"archiveName\": ", {}, "GameArchives"},
      {"a field of the wrong kind", "[{\"archiveName\": 5}]", {}, "GameArchives"},
      {"null", "null", {}, "GameArchives"},
      {"not a list", "{\"archiveName\": \"a\"}", {}, "GameArchives"},
      {"an unreadable time",
       "[{\"archiveName\": \"初见\", \"saveTime\": \"yesterday\"}, {\"archiveName\": \"重逢\"}]",
       {"初见", "重逢"},
       "'yesterday' of '初见' cannot be read"},
  };
  for (const Case& c : cases) {
    // Every case gets a new run, so the report count starts at zero and no record is left from the
    // case before.
    run.reset();
    run = std::make_unique<GameRun>(dir.path());
    // Saving an empty list first creates the row. The UPDATE below changes only a row that exists,
    // and it writes the bad text past the save component.
    run->save->Save(Keys::GameArchivesKey, std::vector<Archive>{});
    savetest::ExecRaw(dir / StashloHelper::kFileName, std::string("UPDATE entries SET value = '") + c.value +
                                                          "' WHERE name = 'GameArchives'");
    engine::LogCapture logs;
    EXPECT_TRUE(manager().LoadArchives()) << c.what;
    EXPECT_EQ(run->reports, 1) << c.what;
    EXPECT_EQ(Names(manager().CompleteArchives()), c.names) << c.what;
    EXPECT_TRUE(logs.Contains(c.logged)) << c.what;
    // Both records of the last case are covered: one has an unreadable time, the other has none.
    for (const auto& a : manager().CompleteArchives()) EXPECT_EQ(a->DateTimeToString(6), "") << c.what;
  }
}

TEST_F(ArchiveTest, InitArchivesReplacesTheListAndANullListLeavesAnEmptyOne) {
  auto config = Config("初见");
  manager().CompleteArchive(config->Archive());
  Archive stored;
  stored.archiveName = "旧档";
  manager().InitArchives(std::vector<Archive>{stored});
  EXPECT_EQ(Names(manager().CompleteArchives()), (std::vector<std::string>{"旧档"}));
  engine::LogCapture logs;
  manager().InitArchives(std::nullopt);
  // A null list is logged and reported, yet it keeps the records that were there before.
  EXPECT_EQ(Names(manager().CompleteArchives()), (std::vector<std::string>{"旧档"}));
  EXPECT_TRUE(logs.Contains("null"));
  EXPECT_EQ(run->reports, 2);
  // Reaching still works on the list a null left.
  engine::World fresh;
  RegisterFrameworkTypes();
  ArchiveManager::Instance()->InitArchives(std::nullopt);
  ArchiveManager::Instance()->CompleteArchive(config->Archive());
  // One record means that the manager of the new world began empty. Had 旧档 been carried over,
  // there would be two.
  EXPECT_EQ(ArchiveManager::Instance()->CompleteArchives().size(), 1u);
}

TEST_F(ArchiveTest, TheSampleAchievementsLoadWithDistinctNames) {
  std::filesystem::path folder = test_paths::Content();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(folder));
  engine::LogCapture logs;
  std::set<std::string> names;
  for (const std::string& file : engine::Assets::Get().source()->List("framework/archives", ".json")) {
    // Load takes the path without its ending, so the five characters of ".json" are cut off.
    auto* config = engine::Assets::Get().Load<ArchiveConfig>(file.substr(0, file.size() - 5));
    ASSERT_NE(config, nullptr) << file;
    EXPECT_FALSE(config->Archive()->DisplayName().empty()) << file;
    // insert answers false in second for a name already seen, so two assets that filter to the
    // same name fail here with the file named.
    EXPECT_TRUE(names.insert(config->Archive()->ArchiveName()).second) << file;
    config->CompleteThisArchive();
  }
  // Guards against an empty folder, where the loop would check nothing and still pass.
  EXPECT_GE(names.size(), 3u);
  EXPECT_EQ(manager().CompleteArchives().size(), names.size());
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
