// The save store behind SaveComponent: helper choice, every persisted key, defaults, bad input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/save/prefs.h"
#include "engine/save_test_util.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save_test_records.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest_records;
using Keys = Constant::SaveDataConstant;
using engine::LogCapture;

// dir is declared before world and so is destroyed after it, which keeps the folder in place for
// as long as the world's components exist. The index given to Make picks the helper: 0 is
// StashloHelper, 1 is DefaultSaveHelper.
struct SaveTest : ::testing::Test {
  savetest::TempDir dir;
  engine::World world;
  void SetUp() override { BootSaving(dir.path()); }
  SaveComponent* Make(int index = 0) { return MakeSaveComponent(world, index); }
};

TEST_F(SaveTest, HelpersAreListedGameModuleFirstAndTheIndexSelectsOne) {
  SaveComponent* save = Make(0);
  EXPECT_EQ(SaveComponent::HelpersName(), (std::vector<std::string>{"StashloHelper", "DefaultSaveHelper"}));
  ASSERT_TRUE(save->selectHelper);
  EXPECT_EQ(save->selectHelper->Type().name, "StashloHelper");
  EXPECT_EQ(save->object().scene(), &world.keptScene());
  EXPECT_EQ(GameEntry::Save(), save);
  // Listing the helpers opened no store file; only the selected helper opens one, on first use.
  EXPECT_FALSE(fs::exists(dir / "prefs.db"));
  EXPECT_FALSE(fs::exists(dir / "save.db"));
  // The first save creates save.db. The other helper's prefs.db must stay absent, because a helper
  // that was merely listed may not touch the disk.
  save->Save(Keys::LaunchGameCountKey, 1);
  EXPECT_TRUE(fs::exists(dir / "save.db"));
  EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

TEST_F(SaveTest, ASecondStoreFromAReloadedEntrySceneRemovesItself) {
  SaveComponent* first = Make(0);
  // The second component asks for the other helper, so an accessor that answered with it would
  // also change the store in use.
  engine::Ref<SaveComponent> second(Make(1));
  EXPECT_FALSE(second);
  EXPECT_EQ(GameEntry::Save(), first);
  // Still two names: creating another component must not list the helpers again.
  EXPECT_EQ(SaveComponent::HelpersName().size(), 2u);
}

TEST_F(SaveTest, WithoutAHelperSavingThrowsAndEverythingElseAnswersDefaults) {
  // With two helpers the legal indexes are 0 and 1, so 2 is just past the end and -1 just before
  // the start.
  for (int index : {2, -1}) {
    // The capture has to exist before the component, because the missing helper is logged while
    // the component is being created.
    LogCapture logs;
    // A World for each round; in a shared one the second component would remove itself as a
    // duplicate.
    engine::World w;
    BootSaving(dir.path());
    SaveComponent* save = MakeSaveComponent(w, index);
    EXPECT_TRUE(logs.Contains("no save helper at index " + std::to_string(index)));
    EXPECT_FALSE(save->selectHelper);
    // A try block instead of EXPECT_THROW, because the text of the exception is compared as well.
    // Save is the one call that throws here; the reads and deletes below answer with defaults.
    try {
      save->Save(Keys::GameSceneKey, "Pandrel_Text");
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "存储模块没有找到");
    }
    EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 0);
    EXPECT_FALSE(save->HasKey(Keys::LaunchGameCountKey));
    EXPECT_FALSE(save->DeleteKey(Keys::LaunchGameCountKey));
    EXPECT_FALSE(save->DeleteAll());
  }
}

// The overview's table of persisted keys, each saved in one run and read back in the next.
TEST_F(SaveTest, EveryPersistedKeyRoundTripsAcrossARestart) {
  using Easter = Constant::EasterEggs;
  // These texts are the names under which values lie in players' files. Changing one makes the old
  // value unreachable, so the test pins the text of each constant.
  const std::vector<std::pair<const char*, const char*>> names = {
      {Keys::LaunchGameCountKey, "LaunchGameCount"},
      {Keys::GameSettingKey, "GameSetting"},
      {Keys::GameEndingsKey, "GameEndings"},
      {Keys::GameArchivesKey, "GameArchives"},
      {Keys::ProgressKey, "Progress"},
      {Keys::MaxProgressCountKey, "MaxProgressCount"},
      {Keys::GameSceneKey, "GameScene"},
      {Keys::AbilityKey, "Abilities"},
      {Keys::GamePlayedCountKey, "GamePlayedCount"},
      {Keys::GameSuccessCountKey, "GameFailureCount"},
      {Keys::WatchAdsCountKey, "WatchAdsCount"},
      {Easter::MenuTitle_LockedKey, "MenuTitle_Locked"},
      {Easter::MenuTitle_DialogueFirstPhaseTriggeredKey, "MenuTitle_DialogueFirstPhaseTriggered"},
      {Easter::PauseTitle_DialogueFirstPhaseTriggeredKey, "PauseTitle_DialogueFirstPhaseTriggered"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
  // addresses.
  for (auto& [field, key] : names) EXPECT_STREQ(field, key);

  const GameSetting setting{0.25f, 2, false, true, false, true};
  const std::vector<Ending> endings = {{"雨夜", false, "03/05/2026 09:07:03"}, {"坠落", true, ""}};
  const std::vector<Archive> archives = {{"初见", 100}};
  const std::vector<Ability> abilities = {{"夜视", true}, {"潜行", false}};
  Progress slot;
  slot.progressName = "第三章";
  slot.sceneName = "Pandrel_Text";
  slot.graphId = -1240938551;
  slot.nodeId = 77;
  slot.itemStackDataList = {{"钥匙", 2}};
  // JSON kept as text inside a record: its quotes have to be escaped on saving and come back
  // unchanged.
  slot.narrativeDatasJson = R"([{"key":"a","type":"String","value":"b"}])";
  slot.characteristicDataList = {{"健康", 80, 0.5f, "好", true}};
  slot.missionConfigDataList = {{"逃离", true}, {"寻找", false}};
  slot.saveTime = {2025, 12, 31, 23, 59, 59};
  // The second slot is left at its defaults, so an unfilled record has to survive the round trip
  // too.
  const std::vector<Progress> slots = {slot, Progress{}};

  {
    // The block is the first run. Its World is destroyed at the closing brace, so the second run
    // gets its values from the file and not from memory.
    engine::World run;
    BootSaving(dir.path());
    SaveComponent* save = MakeSaveComponent(run, 0);
    EXPECT_TRUE(save->Save(Keys::LaunchGameCountKey, 11));
    EXPECT_TRUE(save->Save(Keys::GameSettingKey, setting));
    EXPECT_TRUE(save->Save(Keys::GameEndingsKey, endings));
    EXPECT_TRUE(save->Save(Keys::GameArchivesKey, archives));
    EXPECT_TRUE(save->Save(Keys::ProgressKey, slots));
    EXPECT_TRUE(save->Save(Keys::MaxProgressCountKey, 3));
    // Saved from a string literal and read back below as std::string; the literal must be stored
    // as text and not turn into a bool.
    EXPECT_TRUE(save->Save(Keys::GameSceneKey, "Pandrel_Text"));
    EXPECT_TRUE(save->Save(Keys::AbilityKey, abilities));
    EXPECT_TRUE(save->Save(Keys::GamePlayedCountKey, 5));
    EXPECT_TRUE(save->Save(Keys::GameSuccessCountKey, 4));
    // The smallest 32-bit int. It is written as a subtraction because 2147483648 does not fit in
    // an int before the minus sign is applied.
    EXPECT_TRUE(save->Save(Keys::WatchAdsCountKey, -2147483647 - 1));
    // false is also what an absent key reads as, so the second run asks HasKey as well to show
    // that the value was really stored.
    EXPECT_TRUE(save->Save(Constant::EasterEggs::MenuTitle_LockedKey, false));
    EXPECT_TRUE(save->Save(Constant::EasterEggs::MenuTitle_DialogueFirstPhaseTriggeredKey, true));
    EXPECT_TRUE(save->Save(Constant::EasterEggs::PauseTitle_DialogueFirstPhaseTriggeredKey, true));
    EXPECT_TRUE(save->Save("designer.float", 0.1f));
    // A line break, quotes and non-ASCII characters in one value, each of which a text format
    // could spoil.
    EXPECT_TRUE(save->Save("designer.text", std::string("第二幕\n\"引号\"")));
  }
  engine::World run;
  BootSaving(dir.path());
  SaveComponent* save = MakeSaveComponent(run, 0);
  LogCapture logs;
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 11);
  EXPECT_EQ(save->Load<GameSetting>(Keys::GameSettingKey), setting);
  EXPECT_EQ(save->Load<std::vector<Ending>>(Keys::GameEndingsKey), endings);
  EXPECT_EQ(save->Load<std::vector<Archive>>(Keys::GameArchivesKey), archives);
  EXPECT_EQ(save->Load<std::vector<Progress>>(Keys::ProgressKey), slots);
  EXPECT_EQ(save->Load<int>(Keys::MaxProgressCountKey), 3);
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Pandrel_Text");
  EXPECT_EQ(save->Load<std::vector<Ability>>(Keys::AbilityKey), abilities);
  EXPECT_EQ(save->Load<int>(Keys::GamePlayedCountKey), 5);
  // Read by its literal text: GameSuccessCountKey is the string "GameFailureCount", so this finds
  // the 4 saved above.
  EXPECT_EQ(save->Load<int>("GameFailureCount"), 4);
  EXPECT_EQ(save->Load<int>(Keys::WatchAdsCountKey), -2147483647 - 1);
  EXPECT_TRUE(save->HasKey(Constant::EasterEggs::MenuTitle_LockedKey));
  EXPECT_FALSE(save->Load<bool>(Constant::EasterEggs::MenuTitle_LockedKey));
  EXPECT_TRUE(save->Load<bool>(Constant::EasterEggs::MenuTitle_DialogueFirstPhaseTriggeredKey));
  EXPECT_TRUE(save->Load<bool>(Constant::EasterEggs::PauseTitle_DialogueFirstPhaseTriggeredKey));
  // Compared for exact equality: 0.1 has no exact binary form, so a store that rounded it on the
  // way would fail here.
  EXPECT_EQ(save->Load<float>("designer.float"), 0.1f);
  EXPECT_EQ(save->Load<std::string>("designer.text"), "第二幕\n\"引号\"");
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SaveTest, AbsentKeysReadAsTheDefaultsReadersTreatAsAbsent) {
  SaveComponent* save = Make(0);
  LogCapture logs;
  // HasKey is what tells an absent key from a stored 0, false or empty text; Load gives the same
  // answer for both.
  EXPECT_FALSE(save->HasKey(Keys::LaunchGameCountKey));
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 0);
  EXPECT_EQ(save->Load<float>("volume"), 0.0f);
  EXPECT_FALSE(save->Load<bool>(Constant::EasterEggs::MenuTitle_LockedKey));
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "");
  EXPECT_TRUE(save->Load<std::vector<Ending>>(Keys::GameEndingsKey).empty());
  EXPECT_EQ(save->Load<GameSetting>(Keys::GameSettingKey), GameSetting{});
  EXPECT_EQ(save->Load<engine::DateTime>("time"), engine::DateTime{});
  EXPECT_TRUE(logs.lines().empty());  // absence is not an error

  // A counter is read, increased and written back.
  for (int i = 0; i < 3; ++i)
    save->Save(Keys::GamePlayedCountKey, save->Load<int>(Keys::GamePlayedCountKey) + 1);
  // The first load finds no key and gives 0, so the three rounds store 1, 2 and 3.
  EXPECT_EQ(save->Load<int>(Keys::GamePlayedCountKey), 3);
}

TEST_F(SaveTest, DatesKeepTheirFieldsAndAnImpossibleDateIsRefused) {
  SaveComponent* save = Make(0);
  // 29 February exists in 2024, a leap year, and not in 2023, so the two saves differ in whether
  // the day is possible.
  const engine::DateTime when{2024, 2, 29, 23, 5, 9};
  EXPECT_TRUE(save->Save("when", when));
  EXPECT_EQ(save->Load<engine::DateTime>("when"), when);
  LogCapture logs;
  // The refusal has to come before anything is written, or the good date under the same key would
  // be lost.
  EXPECT_FALSE(save->Save("when", engine::DateTime{2023, 2, 29, 0, 0, 0}));
  EXPECT_EQ(save->Load<engine::DateTime>("when"), when);  // the old value stays
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(SaveTest, DeletingAnAbsentKeyAnswersFalseAndChangesNothing) {
  SaveComponent* save = Make(0);
  save->Save(Keys::GamePlayedCountKey, 2);
  save->Save(Keys::GameSceneKey, "MainMenu");
  // The answer tells whether something was deleted, so false here is not an error, and the two
  // stored keys must be untouched.
  EXPECT_FALSE(save->DeleteKey("absent"));
  EXPECT_EQ(save->Load<int>(Keys::GamePlayedCountKey), 2);
  EXPECT_TRUE(save->DeleteKey(Keys::GamePlayedCountKey));
  EXPECT_FALSE(save->HasKey(Keys::GamePlayedCountKey));
  EXPECT_TRUE(save->HasKey(Keys::GameSceneKey));
  EXPECT_TRUE(save->DeleteAll());
  EXPECT_FALSE(save->HasKey(Keys::GameSceneKey));
}

TEST_F(SaveTest, AReadWithAnotherTypeLogsGivesTheDefaultAndKeepsTheValue) {
  SaveComponent* save = Make(0);
  save->Save("count", 7);
  save->Save("scene", "MainMenu");
  save->Save("endings", std::vector<Ending>{{"雨夜", false, ""}});
  save->Save("setting", GameSetting{});
  // Each read is wrapped in a function so that the loop can run it under its own LogCapture;
  // reading while the table is built would mix the log lines.
  struct Case {
    const char* what;
    std::function<bool()> readsDefault;
  };
  // The stored kinds are a number, a text, a list and a record, each read as something else. The
  // type of the elements counts too: a list of Ending is not readable as a list of Archive, even
  // though both are lists.
  const Case cases[] = {
      {"int as text", [&] { return save->Load<std::string>("count").empty(); }},
      {"int as float", [&] { return save->Load<float>("count") == 0.0f; }},
      {"int as bool", [&] { return !save->Load<bool>("count"); }},
      {"int as list", [&] { return save->Load<std::vector<Ending>>("count").empty(); }},
      {"text as int", [&] { return save->Load<int>("scene") == 0; }},
      {"list as another list", [&] { return save->Load<std::vector<Archive>>("endings").empty(); }},
      {"list as a record", [&] { return save->Load<Ending>("endings") == Ending{}; }},
      {"record as a list", [&] { return save->Load<std::vector<GameSetting>>("setting").empty(); }},
      {"record as another record", [&] { return save->Load<Progress>("setting") == Progress{}; }},
      {"date of an int", [&] { return save->Load<engine::DateTime>("count") == engine::DateTime{}; }},
  };
  for (const Case& c : cases) {
    LogCapture logs;
    EXPECT_TRUE(c.readsDefault()) << c.what;
    EXPECT_EQ(logs.lines().size(), 1u) << c.what;
  }
  // The failed reads must not have converted, replaced or removed the stored values.
  EXPECT_EQ(save->Load<int>("count"), 7);
  EXPECT_EQ(save->Load<std::string>("scene"), "MainMenu");
  EXPECT_EQ(save->Load<std::vector<Ending>>("endings").size(), 1u);
}

TEST_F(SaveTest, HandEditedValuesReadAsDefaultsAndSparesTheOtherKeys) {
  SaveComponent* save = Make(0);
  save->Save(Keys::LaunchGameCountKey, 3);
  save->Save(Keys::GameSceneKey, "MainMenu");
  save->Save(Keys::GameEndingsKey, std::vector<Ending>{{"雨夜", false, ""}});
  save->Save(Keys::GameSettingKey, GameSetting{});
  save->Save(Keys::AbilityKey, std::vector<Ability>{{"夜视", true}});
  fs::path file = dir / "save.db";
  // Four kinds of damage: text that is not valid JSON, a number where endingName needs text, a
  // text where globalVolume needs a number, and an object where Abilities needs a list.
  savetest::ExecRaw(file, "UPDATE entries SET value = '{broken' WHERE name = 'GameScene'");
  savetest::ExecRaw(file, "UPDATE entries SET value = '[{\"endingName\":5}]' WHERE name = 'GameEndings'");
  savetest::ExecRaw(file,
                    "UPDATE entries SET value = '{\"globalVolume\":\"loud\"}' WHERE name = 'GameSetting'");
  savetest::ExecRaw(file, "UPDATE entries SET value = '{\"name\":\"x\"}' WHERE name = 'Abilities'");

  LogCapture logs;
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "");
  EXPECT_TRUE(save->Load<std::vector<Ending>>(Keys::GameEndingsKey).empty());
  EXPECT_EQ(save->Load<GameSetting>(Keys::GameSettingKey), GameSetting{});
  EXPECT_TRUE(save->Load<std::vector<Ability>>(Keys::AbilityKey).empty());
  // One line for each damaged key. GameEndings and GameSetting are valid JSON, so these are caught
  // when the fields are read.
  EXPECT_EQ(logs.lines().size(), 4u);
  EXPECT_TRUE(logs.Contains("endingName"));  // the bad field is named
  // This entry was not edited, and its damaged neighbours in the same file must not affect it.
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 3);
  // The edited keys still exist and can be written again.
  EXPECT_TRUE(save->HasKey(Keys::GameSceneKey));
  // Writing over a damaged value needs no delete first, so the game can recover by saving again.
  EXPECT_TRUE(save->Save(Keys::GameSceneKey, "Pandrel_Text"));
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Pandrel_Text");
}

TEST_F(SaveTest, ATruncatedFileIsMovedAsideAndAFreshStoreStarts) {
  {
    // The block closes the first run before its file is read and cut below.
    engine::World run;
    BootSaving(dir.path());
    SaveComponent* save = MakeSaveComponent(run, 0);
    // 200 values of 100 characters are at least 20,000 bytes, so the file is well over the 8192
    // demanded below and the cut removes real data.
    for (int i = 0; i < 200; ++i) save->Save("key" + std::to_string(i), std::string(100, 'x'));
  }
  fs::path file = dir / "save.db";
  std::string bytes = savetest::ReadBytes(file);
  ASSERT_GT(bytes.size(), 8192u);
  // The file keeps its beginning, a little more than half, so it still looks like a store until
  // the missing part is noticed.
  savetest::WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 100));

  SaveComponent* save = Make(0);
  LogCapture logs;
  // The first use opens the file, finds the damage and answers with the default; what was left in
  // the old file is not read back.
  EXPECT_EQ(save->Load<std::string>("key1"), "");
  EXPECT_TRUE(logs.Contains("is damaged"));
  EXPECT_TRUE(fs::exists(dir / "save.db.damaged-1"));
  // The new store works at once under the old name, with no restart.
  EXPECT_TRUE(save->Save(Keys::LaunchGameCountKey, 1));
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 1);
}

// What each helper answers when its file cannot take a value: false, never a save that is gone
// at the next launch. Each case runs in a child process with the player's rights.
TEST_F(SaveTest, EveryHelperAnswersFalseWhenItsStoreCannotKeepTheValue) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> prepare;  // in the test, as root if it runs as root
    std::function<void()> limit;                          // in the child, before saving
  };
  // 2 MiB, eight times the 256 KiB file limit set in the "full disk" case, so this value can never
  // fit there.
  const std::string big(2 * 1024 * 1024, 'x');
  const Case cases[] = {
      {"read-only folder", [](const fs::path& folder) { savetest::MakeReadOnly(folder); }, [] {}},
      {"full disk", [](const fs::path&) {},
       [] {
         // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
         // the signal ignored the write fails with an error instead, and the helper gets to handle
         // it.
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{256 * 1024, 256 * 1024};
         // Limits belong to the process that sets them, so this one ends with the child and does
         // not touch the other cases.
         setrlimit(RLIMIT_FSIZE, &limit);
       }},
      {"folder is a file",
       [](const fs::path& folder) {
         // The folder is replaced by a plain file of the same name, so no store file can be opened
         // inside it.
         fs::remove_all(folder);
         savetest::WriteBytes(folder, "x");
       },
       [] {}},
  };
  for (int helper : {0, 1}) {
    for (const Case& c : cases) {
      // A folder for each pair of helper and case, such as "0full disk", so no case sees what an
      // earlier one left.
      const fs::path folder = dir / (std::to_string(helper) + c.what);
      {
        engine::World run;
        BootSaving(folder);
        // Stores the old value while the folder still works; the block closes this run before the
        // folder is changed.
        ASSERT_TRUE(MakeSaveComponent(run, helper)->Save("designer.text", std::string("old")));
      }
      // The child has the player's rights and needs the execute bit on the parent folder to reach
      // anything in it. Without it the saves would fail for the wrong reason.
      fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
      c.prepare(folder);
      // The child reports through its exit code: 10 if the big value was said to be saved, 11 if
      // the small one was, 12 if nothing was logged, 0 if all is well.
      int code = savetest::RunAsPlayer([&] {
        c.limit();
        engine::World run;
        BootSaving(folder);
        SaveComponent* save = MakeSaveComponent(run, helper);
        LogCapture logs;
        if (save->Save("designer.text", big)) return 10;
        // A single number can still fit below 256 KiB, so success is accepted in the "full disk"
        // case and in no other.
        if (save->Save(Keys::LaunchGameCountKey, 1) && std::string(c.what) != "full disk") return 11;
        if (logs.lines().empty()) return 12;
        return 0;
      });
      EXPECT_EQ(code, 0) << c.what << " with helper " << helper;
      // Gives the owner full rights again, so the next run can open the store and the temporary
      // folder can be removed.
      if (fs::is_directory(folder)) fs::permissions(folder, fs::perms::owner_all);
      // In the "folder is a file" case the old store was deleted, so there is no old value to look
      // for.
      if (fs::is_directory(folder)) {
        // The old value is still what the next launch reads.
        engine::World run;
        BootSaving(folder);
        EXPECT_EQ(MakeSaveComponent(run, helper)->Load<std::string>("designer.text"), "old") << c.what;
      }
    }
  }
}

TEST_F(SaveTest, ASlotHoldingANumberThatIsNotFiniteIsRefusedAndTheKeptSlotsStay) {
  Progress slot;
  slot.progressName = "第一章";
  slot.characteristicDataList = {{"理智", 3, 0.5f, "", false}};
  const std::vector<Progress> kept = {slot};
  {
    engine::World run;
    BootSaving(dir.path());
    SaveComponent* save = MakeSaveComponent(run, 0);
    ASSERT_TRUE(save->Save(Keys::ProgressKey, kept));
    std::vector<Progress> spoilt = {slot, slot};
    // The first slot stays good and the second gets the NaN, which is why the logged path starts
    // with /1/ and goes on with characteristic 0.
    spoilt[1].characteristicDataList[0].floatvalue = std::nanf("");
    LogCapture logs;
    // The whole list is refused, not just the bad slot; writing half of it would replace the slots
    // kept before.
    EXPECT_FALSE(save->Save(Keys::ProgressKey, spoilt));
    EXPECT_TRUE(logs.Contains("'Progress' refused: the number at /1/characteristicDataList/0/floatvalue"));
    // A plain float follows the same rule as one deep inside a record, and infinity the same rule
    // as NaN.
    EXPECT_FALSE(save->Save("volume", std::numeric_limits<float>::infinity()));
  }
  engine::World run;
  BootSaving(dir.path());
  SaveComponent* save = MakeSaveComponent(run, 0);
  // Read in a second run, so this is what the file holds and not a value remembered by the first
  // component.
  EXPECT_EQ(save->Load<std::vector<Progress>>(Keys::ProgressKey), kept);
  EXPECT_FALSE(save->HasKey("volume"));
}

TEST_F(SaveTest, AMissingSaveFolderIsMadeOnTheFirstSave) {
  // Replaces the folder given in SetUp, and is called before the component is made. Neither "new"
  // nor "deeper" exists yet, so two levels have to be created.
  SaveComponent::SetSaveFolder(dir / "new/deeper");
  SaveComponent* save = Make(0);
  // Reading from a folder that does not exist counts as an absent key.
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 0);
  EXPECT_TRUE(save->Save(Keys::LaunchGameCountKey, 1));
  EXPECT_TRUE(fs::exists(dir / "new/deeper/save.db"));
}

TEST_F(SaveTest, TheFallbackHelperKeepsNumbersAndTextAndDropsTheRest) {
  SaveComponent* save = Make(1);
  ASSERT_TRUE(save->selectHelper);
  EXPECT_EQ(save->selectHelper->Type().name, "DefaultSaveHelper");
  EXPECT_TRUE(save->Save(Constant::EasterEggs::MenuTitle_LockedKey, true));
  EXPECT_TRUE(save->Save(Keys::LaunchGameCountKey, 9));
  EXPECT_TRUE(save->Save("volume", 0.75f));
  EXPECT_TRUE(save->Save(Keys::GameSceneKey, "MainMenu"));
  EXPECT_TRUE(save->Load<bool>(Constant::EasterEggs::MenuTitle_LockedKey));
  EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), 9);
  EXPECT_EQ(save->Load<float>("volume"), 0.75f);
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "MainMenu");

  // Dropped values answer false, with a line naming the key, and leave nothing behind.
  LogCapture logs;
  // Lists, records and dates have no place in this helper's store. It has to say so with false,
  // since a caller that got true would believe the value kept.
  EXPECT_FALSE(save->Save(Keys::GameEndingsKey, std::vector<Ending>{{"雨夜", false, ""}}));
  EXPECT_FALSE(save->Save(Keys::GameSettingKey, GameSetting{}));
  EXPECT_FALSE(save->Save("when", engine::DateTime{2026, 1, 1, 0, 0, 0}));
  // One line for each of the three refused saves.
  EXPECT_EQ(logs.Count("was not stored"), 3);
  EXPECT_TRUE(logs.Contains("'GameEndings'"));
  EXPECT_FALSE(save->HasKey(Keys::GameEndingsKey));
  EXPECT_TRUE(save->Load<std::vector<Ending>>(Keys::GameEndingsKey).empty());
  // The fallback helper works with prefs.db and must not create the other helper's file.
  EXPECT_FALSE(fs::exists(dir / "save.db"));

  // A boolean is the integer 1 or 0 in the preference store.
  auto prefs = engine::PreferenceStore::Open(dir / "prefs.db");
  // A second handle on the same file, held open beside the component's own. The later GetInt shows
  // that it sees a value saved after it was opened.
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetInt(Constant::EasterEggs::MenuTitle_LockedKey), 1);
  EXPECT_TRUE(save->Save(Constant::EasterEggs::MenuTitle_LockedKey, false));
  // false is stored as 0 over the earlier 1, and not by removing the key.
  EXPECT_EQ(prefs->GetInt(Constant::EasterEggs::MenuTitle_LockedKey), 0);
  EXPECT_FALSE(save->Load<bool>(Constant::EasterEggs::MenuTitle_LockedKey));

  EXPECT_FALSE(save->DeleteKey("absent"));
  EXPECT_TRUE(save->DeleteKey("volume"));
  // volume is already gone here, but other keys remain for DeleteAll to remove; the check below
  // looks for one of them.
  EXPECT_TRUE(save->DeleteAll());
  EXPECT_FALSE(save->HasKey(Keys::LaunchGameCountKey));
}

}  // namespace
