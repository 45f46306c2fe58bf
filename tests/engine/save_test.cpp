/*
 * Checks the saved date form, the key-value store and the preference store by running them on real
 * files in temporary folders. Most store tests follow one path: save, close the store, open the
 * same path again and compare, so a value has to come back from the file and not just from memory.
 * The damage tests spoil a file or its write-ahead log first, then look at three things together:
 * what the request answers, what was logged, and which files now lie beside the store. LogCapture
 * is the shared witness, since an expected refusal must leave a line and a normal run must leave
 * none. Closing order matters throughout, because SQLite folds the log into the main file when the
 * last connection closes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/log.h"
#include "engine/save/prefs.h"
#include "engine/save/store.h"
#include "engine/save_test_util.h"

namespace {

using engine::DateTime;
using engine::KeyValueStore;
using engine::LogCapture;
using Json = nlohmann::ordered_json;
using savetest::ExecRaw;
using savetest::TempDir;

// ---- DateTime ----

TEST(SaveDateTime, FormatsWithLeadingZeros) {
  // The month comes first, and the year is padded to four digits as well, so 987 is written as
  // 0987.
  EXPECT_EQ((DateTime{2026, 3, 5, 9, 7, 3}.Format()), "03/05/2026 09:07:03");
  EXPECT_EQ((DateTime{987, 12, 31, 23, 59, 59}.Format()), "12/31/0987 23:59:59");
}

// The accepted rows take in a leap day in 2024 and one in 2000, which is a leap year because 400
// divides it, while 1900 is not. The refused rows cover ranges, separators, missing zeros and a
// trailing space, so a parser that stops early or reads "3" for "03" fails here.
TEST(SaveDateTime, ParsesOnlyTheStoredForm) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  const Case cases[] = {
      {"03/05/2026 09:07:03", DateTime{2026, 3, 5, 9, 7, 3}},
      {"02/29/2024 00:00:00", DateTime{2024, 2, 29, 0, 0, 0}},
      {"02/29/2000 12:00:00", DateTime{2000, 2, 29, 12, 0, 0}},
      {"12/31/9999 23:59:59", DateTime{9999, 12, 31, 23, 59, 59}},
      {"02/29/2023 00:00:00", std::nullopt},  // not a leap year
      {"02/29/1900 00:00:00", std::nullopt},  // century rule
      {"04/31/2026 00:00:00", std::nullopt},
      {"13/01/2026 00:00:00", std::nullopt},
      {"00/10/2026 00:00:00", std::nullopt},
      {"01/01/2026 24:00:00", std::nullopt},
      {"01/01/2026 10:60:00", std::nullopt},
      {"01/01/0000 10:00:00", std::nullopt},
      {"3/5/2026 9:07:03", std::nullopt},
      {"03/05/2026 09:07:03 ", std::nullopt},
      {"03-05-2026 09:07:03", std::nullopt},
      {"03/05/2026T09:07:03", std::nullopt},
      {"0x/05/2026 09:07:03", std::nullopt},
      {"", std::nullopt},
  };
  // Comparing optionals checks refusal and value at once: nullopt equals only nullopt. The text is
  // printed on failure to tell which row broke.
  for (const Case& c : cases) EXPECT_EQ(DateTime::Parse(c.text), c.expected) << c.text;
}

// ---- KeyValueStore ----

class SaveStore : public ::testing::Test {
 protected:
  // A fatal failure during SetUp keeps googletest from running the test body, so the tests can use
  // store without checking it first.
  void SetUp() override { Reopen(); }
  void Reopen() {
    // The old store is closed before the new one opens. Assigning the result of Open directly
    // would open the second connection while the first still held the file, and its log would not
    // yet be folded in.
    store.reset();
    store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
  }

  // The order of these members matters. path is built from dir, and store comes last so that it is
  // destroyed first, closing the file before dir goes.
  TempDir dir;
  std::filesystem::path path = dir / "save.db";
  std::unique_ptr<KeyValueStore> store;
};

// A save-slot list shaped like the game's: nested lists, Chinese text, a JSON string field.
Json SlotList() {
  // Json::array is spelled out because a bare braced list whose items all look like name and value
  // pairs would become an object.
  Json narrative = Json::array({{{"key", "a"}, {"type", "String"}, {"value", "b"}}});
  // The type is ordered_json, so members keep the order written here; the byte-for-byte
  // comparisons of dump() depend on that. The narrative field is JSON text inside a string, which
  // makes its quotes need escaping once more.
  Json slot = {{"progressName", "第一章·雨夜"},
               {"sceneName", "Pandrel_Text"},
               {"graphId", -1240938551},
               {"nodeId", 77},
               {"itemStackDataList", Json::array({{{"itemName", "钥匙"}, {"amount", 2}}})},
               {"narrativeDatasJson", narrative.dump()},
               {"characteristicDataList", Json::array({{{"name", "理智"},
                                                        {"intvalue", 0},
                                                        {"floatvalue", 0.5},
                                                        {"stringvalue", ""},
                                                        {"boolvalue", true}}})},
               {"missionConfigDataList", Json::array()},
               {"saveTime", "03/05/2026 09:07:03"}};
  // Two slots give the array the indexes 0 and 1, which the test for numbers that are not finite
  // uses in its paths.
  return Json::array({slot, slot});
}

// checkAll runs twice, first on the store that wrote the values and then after Reopen, so a
// failure in the second run alone points at what reached the file.
TEST_F(SaveStore, EveryKindRoundTripsAcrossReopen) {
  // These values strain a decimal round trip: 0.1 and 1/3 have no exact binary form, 1e-45 is the
  // smallest subnormal, and 16777217 is one past 2^24, so the literal itself rounds to 16777216
  // and that is what must come back.
  const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, 1e-45f, std::numeric_limits<float>::max(), 16777217.0f};
  const DateTime date{2026, 3, 5, 9, 7, 3};
  // The newline, quotes and backslash need escaping in JSON, and the emoji takes four bytes in
  // UTF-8.
  const std::string chinese = "累计观看\n{0}次 \"引号\" \\ 😀";

  auto writeAll = [&] {
    EXPECT_TRUE(store->SaveInt("min", std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(store->SaveInt("max", std::numeric_limits<int32_t>::max()));
    for (size_t i = 0; i < std::size(floats); ++i)
      EXPECT_TRUE(store->SaveFloat("f" + std::to_string(i), floats[i]));
    EXPECT_TRUE(store->SaveBool("yes", true));
    EXPECT_TRUE(store->SaveBool("no", false));
    EXPECT_TRUE(store->SaveString("text", chinese));
    EXPECT_TRUE(store->SaveString("empty", ""));
    EXPECT_TRUE(store->SaveDate("when", date));
    EXPECT_TRUE(store->Save("Progress", "Progress[]", SlotList()));
  };
  // The fallbacks differ from the stored values (5 for the integer limits, false for a stored
  // true, "x" for an empty string), so a load that quietly falls back cannot pass.
  auto checkAll = [&] {
    EXPECT_EQ(store->LoadInt("min", 5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->LoadInt("max", 5), std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i) {
      float back = store->LoadFloat("f" + std::to_string(i), 9.0f);
      EXPECT_EQ(back, floats[i]) << i;
      // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
      EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(store->LoadBool("yes", false));
    EXPECT_FALSE(store->LoadBool("no", true));
    EXPECT_EQ(store->LoadString("text", "x"), chinese);
    EXPECT_EQ(store->LoadString("empty", "x"), "");
    EXPECT_EQ(store->LoadDate("when"), date);
    std::optional<KeyValueStore::Stored> slots = store->Get("Progress");
    // This leaves the lambda and not the whole test; it has to come before slots is dereferenced.
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots->tag, "Progress[]");
    // Same members in the same order, byte for byte.
    EXPECT_EQ(slots->value.dump(), SlotList().dump());
  };

  LogCapture log;
  writeAll();
  checkAll();
  Reopen();
  checkAll();
  // The capture was opened before the first write, so this covers the saves, the reopen and both
  // rounds of loads.
  EXPECT_TRUE(log.lines().empty());
}

// A float widened to double shows digits it does not carry: 0.1f becomes 0.10000000149011612. The
// stored text must instead be the shortest one that reads back as the same float, hence "0.1" and
// "1e+20".
TEST_F(SaveStore, StoredFormsAreCompactAndShortest) {
  store->SaveFloat("f", 0.1f);
  store->SaveFloat("g", 1e20f);
  store->SaveDate("d", DateTime{2026, 3, 5, 9, 7, 3});
  store->SaveInt("i", -3);
  EXPECT_EQ(store->Get("f")->value.dump(), "0.1");
  EXPECT_EQ(store->Get("f")->tag, "float");
  EXPECT_EQ(store->Get("g")->value.dump(), "1e+20");
  // A date is held as a JSON string in the same form DateTime::Format gives; its tag is what tells
  // it from an ordinary string.
  EXPECT_EQ(store->Get("d")->value, "03/05/2026 09:07:03");
  EXPECT_EQ(store->Get("d")->tag, "date");
  EXPECT_EQ(store->Get("i")->tag, "int");
}

// The second save has another kind, so the tag must change along with the value. A single key in
// Keys() shows that the row was replaced and not added to.
TEST_F(SaveStore, OverwriteReplacesValueAndTag) {
  store->SaveInt("k", 1);
  store->SaveString("k", "二");
  EXPECT_EQ(store->LoadString("k"), "二");
  EXPECT_EQ(store->Get("k")->tag, "string");
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

// The tag decides, not whether the content could be converted: "string" holds "7", which would
// read as an int, and still gives the default. An int is not widened to a float either.
TEST_F(SaveStore, ReadUnderAnotherTagLogsAndGivesDefault) {
  store->SaveInt("int", 4);
  store->SaveFloat("float", 2.5f);
  store->SaveBool("bool", true);
  store->SaveString("string", "7");
  store->SaveDate("date", DateTime{2026, 1, 2, 3, 4, 5});
  store->Save("record", "GameSetting", Json{{"quality", 1}});

  // The load sits in a function so that it runs inside the loop, after that row's LogCapture
  // exists.
  struct Case {
    const char* key;
    const char* asked;
    std::function<bool()> gaveDefault;
  };
  // This differs from the date saved above, so getting it back proves that the fallback was used.
  const DateTime fallbackDate{1999, 9, 9, 9, 9, 9};
  const Case cases[] = {
      {"float", "int", [&] { return store->LoadInt("float", -1) == -1; }},
      {"string", "int", [&] { return store->LoadInt("string", -1) == -1; }},
      {"record", "int", [&] { return store->LoadInt("record", -1) == -1; }},
      {"int", "float", [&] { return store->LoadFloat("int", -1) == -1; }},
      {"int", "bool", [&] { return store->LoadBool("int", false) == false; }},
      {"bool", "string", [&] { return store->LoadString("bool", "d") == "d"; }},
      {"date", "string", [&] { return store->LoadString("date", "d") == "d"; }},
      {"string", "date", [&] { return store->LoadDate("string", fallbackDate) == fallbackDate; }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_TRUE(c.gaveDefault()) << c.key << " as " << c.asked;
    // Get takes no expected tag, so it works for each row. It runs while the capture is live, so
    // the single line demanded next also shows that Get itself logs nothing.
    std::string tag = store->Get(c.key)->tag;
    ASSERT_EQ(log.lines().size(), 1u) << c.key << " as " << c.asked;
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("'" + std::string(c.key) + "'"), std::string::npos) << line;
    // For the first row the line has to contain "holds 'float', asked 'int'".
    EXPECT_NE(line.find("holds '" + tag + "', asked '" + c.asked + "'"), std::string::npos) << line;
  }
}

// An absent key is an ordinary case, unlike a wrong tag, so no line is logged. Without a given
// fallback an int is 0 and a date is DateTime{}.
TEST_F(SaveStore, AbsentKeysGiveDefaultsQuietly) {
  LogCapture log;
  EXPECT_EQ(store->LoadInt("LaunchGameCount"), 0);
  EXPECT_EQ(store->LoadInt("LaunchGameCount", 7), 7);
  EXPECT_EQ(store->LoadFloat("v", 1.5f), 1.5f);
  EXPECT_TRUE(store->LoadBool("b", true));
  EXPECT_EQ(store->LoadString("GameScene", "Pandrel_Text"), "Pandrel_Text");
  EXPECT_EQ(store->LoadDate("d"), DateTime{});
  EXPECT_FALSE(store->Get("Progress"));
  EXPECT_FALSE(store->Has("Progress"));
  EXPECT_TRUE(log.lines().empty());
}

// False here means that the key was absent. A delete that fails on a locked file also answers
// false, but leaves a log line, so the two can be told apart only by the log.
TEST_F(SaveStore, DeleteAnswersWhetherTheKeyExisted) {
  store->SaveInt("a", 1);
  store->SaveInt("b", 2);
  EXPECT_FALSE(store->Delete("missing"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(store->Delete("a"));
  EXPECT_FALSE(store->Has("a"));
  EXPECT_FALSE(store->Delete("a"));
  EXPECT_EQ(store->LoadInt("b"), 2);
}

// Order follows the first save of a row that still exists. Step by step the keys are a b c, then a
// b, a b d, a d, and a d b. Checking again after Reopen shows that the order is kept in the file.
TEST_F(SaveStore, KeysKeepFirstSaveOrderThroughUpdatesDeletesAndReopen) {
  for (const char* k : {"a", "b", "c"}) store->SaveInt(k, 1);
  store->SaveInt("a", 2);  // an update keeps its place
  store->Delete("c");      // the newest row goes; a later key must still sort after the rest
  store->SaveInt("d", 1);
  store->Delete("b");
  store->SaveInt("b", 1);  // saved again: now the newest
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "d", "b"}));
  Reopen();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "d", "b"}));
}

// The reopen shows that the removal reached the file, and the save after it that the emptied store
// still takes writes.
TEST_F(SaveStore, DeleteAllEmptiesTheFileForGood) {
  for (const char* k : {"a", "b", "c"}) store->SaveInt(k, 1);
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->Keys().empty());
  Reopen();
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(store->SaveInt("a", 3));
  EXPECT_EQ(store->LoadInt("a"), 3);
}

// The text contains a quote, a bracket and a whole statement. Delete("x") answering false shows
// that the key was kept in full and not cut at its quote, and "keep" surviving shows that the
// statement did not run.
TEST_F(SaveStore, KeysAndValuesAreDataNotStatements) {
  const std::string hostile = "x'); DELETE FROM entries; --";
  store->SaveInt("keep", 1);
  EXPECT_TRUE(store->SaveString(hostile, hostile));
  EXPECT_EQ(store->LoadString(hostile), hostile);
  EXPECT_TRUE(store->Has(hostile));
  EXPECT_FALSE(store->Delete("x"));
  EXPECT_TRUE(store->Delete(hostile));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"keep"});
}

// JSON has no form for NaN or infinity, and 2023 has no February 29; DateTime can hold such a
// date, so the check falls to the save. Each refusal must leave no key behind and be logged, four
// in all.
TEST_F(SaveStore, RefusesValuesItCannotStoreFaithfully) {
  LogCapture log;
  EXPECT_FALSE(store->SaveString("bad", std::string("\xff\xfe", 2)));  // not UTF-8
  EXPECT_FALSE(store->SaveFloat("nan", std::nanf("")));
  EXPECT_FALSE(store->SaveFloat("inf", std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(store->SaveDate("date", DateTime{2023, 2, 29, 0, 0, 0}));
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_EQ(log.Count("refused"), 4);
}

// The inner scope closes the first store, so the second Open reads what was left on disk.
TEST(SaveStoreOpen, CreatesMissingFolders) {
  TempDir dir;
  std::filesystem::path path = dir / "a/b/c/save.db";
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SaveInt("n", 5));
  }
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->LoadInt("n"), 5);
}

// "file" is a regular file, so no folder of that name can hold save.db. The last check makes sure
// it was not replaced to make room.
TEST(SaveStoreOpen, FailsWithALogLineWhenTheFolderCannotBeMade) {
  TempDir dir;
  savetest::WriteBytes(dir / "file", "x");
  LogCapture log;
  EXPECT_FALSE(KeyValueStore::Open(dir / "file/save.db"));
  EXPECT_TRUE(log.Contains("cannot create folder"));
  EXPECT_TRUE(savetest::ReadBytes(dir / "file") == "x");
}

// SQLite takes a file of zero bytes as a new database, so this must not go down the path that
// moves a file aside.
TEST(SaveStoreOpen, AnEmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  savetest::WriteBytes(dir / "save.db", "");
  LogCapture log;
  auto store = KeyValueStore::Open(dir / "save.db");
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SaveInt("a", 1));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "save.db.damaged-1"));
}

// Each case leaves a file at the path that must be moved aside on open.
struct DamageCase {
  // The name also becomes part of the test's name, see the instantiation below; damage must both
  // create the file and spoil it.
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
};

// About 200 KB of values spreads over many pages, so cutting the file loses real content. The
// store closes on return, which puts everything into the main file before a caller resizes it.
void FillStore(const std::filesystem::path& path) {
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  for (int i = 0; i < 200; ++i)
    store->SaveString("key" + std::to_string(i), std::string(1000, char('a' + i % 26)));
}

// Twenty short keys: the table is page 2 of the file and its name index page 3.
constexpr size_t kPage = 4096;
void SmallStore(const std::filesystem::path& path) {
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  // Numbers from 10 to 29 keep the names equally long, so "key17" is not the start of another key
  // and can be overwritten in place. The values do not contain the word "key", so a search finds a
  // name.
  for (int i = 10; i < 30; ++i) store->SaveString("key" + std::to_string(i), "值" + std::to_string(i));
}

// Where `needle` first appears inside page `page` (counted from 1) of the file.
size_t FindInPage(const std::filesystem::path& path, int page, std::string_view needle) {
  // Page 2 starts at (2 - 1) * 4096 = 4096 and must hold the match before 8192. A missing needle
  // gives npos, which fails the same bound.
  std::string bytes = savetest::ReadBytes(path);
  size_t at = bytes.find(needle, (page - 1) * kPage);
  // EXPECT is used because an ASSERT needs a function that returns void.
  EXPECT_LT(at, page * kPage) << needle << " not in page " << page;
  return at;
}

const DamageCase kDamageCases[] = {
    {"garbage",
     [](const std::filesystem::path& p) {
       // A fixed formula gives the same bytes on each run. The first one is 13, so the file does
       // not even begin like an SQLite header.
       std::string bytes;
       for (int i = 0; i < 8192; ++i) bytes += char((i * 7919 + 13) % 251);
       savetest::WriteBytes(p, bytes);
     }},
    {"text file", [](const std::filesystem::path& p) { savetest::WriteBytes(p, "not a store\n"); }},
    {"truncated",
     [](const std::filesystem::path& p) {
       // Half the pages are gone while the header still states the old page count.
       FillStore(p);
       std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"cut inside a page",
     [](const std::filesystem::path& p) {
       // Ten bytes less leaves a size that is no multiple of the page size, with the last page
       // incomplete.
       FillStore(p);
       std::filesystem::resize_file(p, std::filesystem::file_size(p) - 10);
     }},
    {"header only",
     [](const std::filesystem::path& p) {
       // SQLite's file header is exactly 100 bytes, so it survives whole while the rest of page 1,
       // which lists the tables, is lost.
       FillStore(p);
       std::filesystem::resize_file(p, 100);
     }},
    {"foreign layout",
     [](const std::filesystem::path& p) { ExecRaw(p, "CREATE TABLE entries (x INTEGER)"); }},
    {"foreign view",
     [](const std::filesystem::path& p) { ExecRaw(p, "CREATE VIEW entries AS SELECT 1 AS x"); }},
    {"a trigger refusing saves",
     [](const std::filesystem::path& p) {
       // All pages are sound here, yet an insert would be refused. Such a store must be set aside
       // at open, before a save is lost to it.
       SmallStore(p);
       ExecRaw(p, "CREATE TRIGGER no BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no'); END");
     }},
    // The header: one byte of its 16-byte title, the schema format number, the read and write
    // versions. A write version above 2 still reads, but refuses every write.
    {"title byte",
     [](const std::filesystem::path& p) {
       // Offset 7 is the "f" in "SQLite format 3", so the title reads "SQLite !ormat 3".
       SmallStore(p);
       savetest::PokeBytes(p, 7, "!");
     }},
    {"schema format 5",
     [](const std::filesystem::path& p) {
       // The field is four bytes, big-endian, and SQLite defines formats 1 to 4. The length is
       // passed because a string built from the literal alone would stop at its first zero byte.
       SmallStore(p);
       savetest::PokeBytes(p, 44, std::string("\0\0\0\5", 4));
     }},
    {"write version 3",
     [](const std::filesystem::path& p) {
       // Offset 18 is the write version and 19 the read version; 2 in both marks a store that uses
       // a write-ahead log.
       SmallStore(p);
       savetest::PokeBytes(p, 18, "\3");
     }},
    {"read version 3",
     [](const std::filesystem::path& p) {
       SmallStore(p);
       savetest::PokeBytes(p, 19, "\3");
     }},
    {"table page header",
     [](const std::filesystem::path& p) {
       // Offset 4096 is the first byte of page 2, which gives the kind of b-tree page; 0xff is not
       // a kind SQLite knows.
       SmallStore(p);
       savetest::PokeBytes(p, kPage, "\xff\xff\xff\xff");
     }},
    {"table page free space count",
     [](const std::filesystem::path& p) {
       // Bytes 3 to 6 of the page header are the number of cells and the start of their content.
       // Zeroed, the page claims to hold no rows while its index still lists twenty.
       SmallStore(p);
       savetest::PokeBytes(p, kPage + 3, std::string(4, '\0'));
     }},
    // The quick check passes these; a write through the index would add a second row for the key.
    {"table row disagrees with its index",
     [](const std::filesystem::path& p) {
       // The replacement has the same length, so the page structure stays valid and just the name
       // differs: the table says "kez17" while the index still says "key17".
       SmallStore(p);
       savetest::PokeBytes(p, FindInPage(p, 2, "key17"), "kez17");
     }},
    {"index disagrees with its table",
     [](const std::filesystem::path& p) {
       // The entry keeps its place between "key16" and "key18", so the index is now out of order
       // too, and it names a key the table does not have.
       SmallStore(p);
       savetest::PokeBytes(p, FindInPage(p, 3, "key17"), "key71");
     }},
};

class SaveStoreDamage : public ::testing::TestWithParam<DamageCase> {};

// Each row must end the same way: one log line, the old bytes kept under a new name, and an empty
// store that works at the original path.
TEST_P(SaveStoreDamage, IsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  std::filesystem::path path = dir / "save.db";
  GetParam().damage(path);
  // This is read after the damage and before Open, since Open moves the file away.
  const std::string damagedBytes = savetest::ReadBytes(path);

  LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  // Exactly one line is expected here and again after the reopen below, so a second move or a
  // stray warning would show.
  ASSERT_EQ(log.lines().size(), 1u) << savetest::AllLines(log);
  EXPECT_TRUE(log.Contains("is damaged"));
  EXPECT_TRUE(log.Contains("save.db.damaged-1"));
  // The comparison is done inside EXPECT_TRUE so that a failure does not print whole binary files.
  EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-1") == damagedBytes);
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(store->SaveInt("LaunchGameCount", 1));
  store.reset();

  // The fresh store is a sound file: it reopens quietly with its value.
  store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->LoadInt("LaunchGameCount"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

// googletest allows only letters, digits and underscores in these names, so "text file" becomes
// "text_file".
INSTANTIATE_TEST_SUITE_P(Cases, SaveStoreDamage, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

// The whole directory is renamed, so the note inside must be found under the new name, and a
// regular file takes the old place.
TEST(SaveStoreOpen, ADirectoryWhereTheFileShouldBeIsMovedAsideWithWhatItHolds) {
  TempDir dir;
  std::filesystem::create_directory(dir / "save.db");
  savetest::WriteBytes(dir / "save.db/note", "kept");
  LogCapture log;
  auto store = KeyValueStore::Open(dir / "save.db");
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.Contains("is damaged (it is not a file)"));
  EXPECT_EQ(savetest::ReadBytes(dir / "save.db.damaged-1/note"), "kept");
  EXPECT_TRUE(store->SaveInt("n", 1));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "save.db"));
}

// A live store's log, holding its latest saves.
std::string LiveLogOf(const std::filesystem::path& path) {
  // The log has to be read while the store is open: closing the last connection folds it into the
  // main file and removes it. The result is built before store is destroyed, so the bytes are
  // still there.
  auto store = KeyValueStore::Open(path);
  EXPECT_TRUE(store);
  store->SaveInt("latest", 7);
  return savetest::ReadBytes(std::filesystem::path(path) += "-wal");
}

// The main file is rubbish but the log is a valid one from another store. Left in place, it could
// be replayed into the fresh store and "latest" would appear there.
TEST(SaveStoreOpen, ADamagedFileGoesAsideTogetherWithItsLog) {
  TempDir dir;
  const std::string log = LiveLogOf(dir / "live.db");
  ASSERT_FALSE(log.empty());
  savetest::WriteBytes(dir / "save.db", std::string(4096, 'A'));
  savetest::WriteBytes(dir / "save.db-wal", log);
  // The fate of this file is not checked, because it is an index that SQLite can rebuild from the
  // log.
  savetest::WriteBytes(dir / "save.db-shm", std::string(32768, '\0'));

  auto store = KeyValueStore::Open(dir / "save.db");
  ASSERT_TRUE(store);
  EXPECT_EQ(savetest::ReadBytes(dir / "save.db.damaged-1"), std::string(4096, 'A'));
  EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-1-wal") == log);
  // The fresh store did not take the old log's pages for its own.
  EXPECT_FALSE(store->Has("latest"));
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(store->SaveInt("n", 1));
}

// With no main file to move, the log alone gets the aside name, and the fresh store must start
// without its contents.
TEST(SaveStoreOpen, ALogLeftWithoutItsFileIsSetAsideBeforeAFreshStoreStarts) {
  TempDir dir;
  const std::string log = LiveLogOf(dir / "live.db");
  savetest::WriteBytes(dir / "save.db-wal", log);
  LogCapture lines;
  auto store = KeyValueStore::Open(dir / "save.db");
  ASSERT_TRUE(store);
  EXPECT_TRUE(lines.Contains("write-ahead log was left without its store"));
  EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-1-wal") == log);
  EXPECT_FALSE(store->Has("latest"));
  EXPECT_TRUE(store->SaveInt("n", 1));
}

// If the file moved but its log stayed, a fresh store would start beside a log that is not its
// own. So the move must happen for both or for neither, and without it Open gives no store.
TEST(SaveStoreOpen, WhenTheLogCannotFollowTheFileNothingMovesAndNoFreshStoreStarts) {
  TempDir dir;
  // The longest name whose aside name fits in a folder entry while the aside log's does not.
  const std::string name = std::string(255 - std::string(".damaged-1").size(), 's');
  // The name has 255 - 10 = 245 characters. Aside it has 255, which just fits; the aside log needs
  // 245 + 10 + 4 = 259, which does not.
  const std::filesystem::path path = dir / name;
  const std::string log = LiveLogOf(dir / "live.db");
  savetest::WriteBytes(path, std::string(4096, 'A'));
  savetest::WriteBytes(std::filesystem::path(path) += "-wal", log);

  LogCapture lines;
  EXPECT_FALSE(KeyValueStore::Open(path));
  EXPECT_TRUE(lines.Contains("cannot move the log"));
  EXPECT_TRUE(lines.Contains("stays where it is"));
  // Both are where they were, whole, and no store was made beside the old log.
  EXPECT_EQ(savetest::ReadBytes(path), std::string(4096, 'A'));
  EXPECT_TRUE(savetest::ReadBytes(std::filesystem::path(path) += "-wal") == log);
  // This holds whether the file was left alone or was moved and put back.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path) += ".damaged-1"));
}

// Not damage: the player's folder refuses writes. Nothing is moved and nothing changed. The
// write-ahead log's index cannot be made there, so the store does not open at all.
TEST(SaveStoreOpen, AReadOnlyFolderLeavesItsStoreAsItIs) {
  TempDir dir;
  const std::filesystem::path path = dir / "save.db";
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SaveInt("n", 1));
  }
  // The store is closed by now, so the main file holds the value and is the only entry in the
  // folder.
  const std::string before = savetest::ReadBytes(path);
  savetest::MakeReadOnly(dir.path());

  // Each code stands for one outcome: 10 opened after all, 11 was taken for damage, 12 lacked the
  // expected line. A failing comparison of code below therefore says what went wrong.
  int code = savetest::RunAsPlayer([&] {
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    if (store) return 10;
    if (log.Contains("is damaged")) return 11;
    return log.Contains("cannot open") ? 0 : 12;
  });
  // Access is given back before the folder is listed and before dir goes out of scope.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(savetest::ReadBytes(path) == before);
  // A count of one means that no log, index or aside file was left beside the store.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A file the player may not write in a folder they may: its saves load, and saves fail.
TEST(SaveStoreOpen, AReadOnlyFileStillLoadsAndRefusesSaves) {
  TempDir dir;
  const std::filesystem::path path = dir / "save.db";
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SaveInt("n", 1));
  }
  const std::string before = savetest::ReadBytes(path);
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  // The folder must be writable, because SQLite creates the log and its index beside the store
  // even for reading. That is the difference from the read-only folder above, where Open fails.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);

  int code = savetest::RunAsPlayer([&] {
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    if (!store) return 10;
    if (store->LoadInt("n") != 1) return 11;
    if (store->SaveInt("n", 2)) return 12;
    if (!log.Contains("save 'n' failed")) return 13;
    // A refused write must not be mistaken for damage, or a good file would be moved aside; 14
    // reports that case.
    return log.Contains("is damaged") ? 14 : 0;
  });
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(savetest::ReadBytes(path) == before);
  EXPECT_FALSE(std::filesystem::exists(dir / "save.db.damaged-1"));
}

// No store exists beforehand, so the failure comes from being unable to create one, and the folder
// must still be empty afterwards.
TEST(SaveStoreOpen, AReadOnlyFolderWithoutAStoreFailsToOpenAndMakesNoFile) {
  TempDir dir;
  savetest::MakeReadOnly(dir.path());
  int code = savetest::RunAsPlayer([&] {
    LogCapture log;
    if (KeyValueStore::Open(dir / "save.db")) return 10;
    return log.Contains("cannot open") ? 0 : 11;
  });
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SaveStoreOpen, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  TempDir dir;
  std::filesystem::path path = dir / "save.db";
  savetest::WriteBytes(path, std::string(4096, 'A'));
  // The returned store is a temporary that is gone by the end of this statement, so the file is
  // closed before it is overwritten with B.
  ASSERT_TRUE(KeyValueStore::Open(path));
  savetest::WriteBytes(path, std::string(4096, 'B'));
  LogCapture log;
  ASSERT_TRUE(KeyValueStore::Open(path));
  // The name ending in 1 is taken, so the next number is used and both damaged files survive.
  EXPECT_TRUE(log.Contains("save.db.damaged-2"));
  EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-1") == std::string(4096, 'A'));
  EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-2") == std::string(4096, 'B'));
}

// Damage that appears while the game runs: the table and index pages are overwritten under an open store, and
// another writer's save makes the store read the file again.
class SaveStoreDamagedInRun : public ::testing::Test {
 protected:
  // The steps depend on their order. The store opens on a sound file, passes its checks and reads
  // once; only then are the pages spoiled. user_version lives in page 1, so the other writer's
  // save leaves the spoiled pages 2 and 3 as they are. Its change stays in the log because the
  // store is still open, which is why a log is expected aside as well.
  void SetUp() override {
    SmallStore(path);
    store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Has("key17"));
    savetest::PokeBytes(path, kPage, "\xff\xff\xff\xff");      // the table
    savetest::PokeBytes(path, 2 * kPage, "\xff\xff\xff\xff");  // its name index
    ExecRaw(path, "PRAGMA user_version = 7");
    // This is read last, so it is the state the failing request will find.
    damaged = savetest::ReadBytes(path);
  }
  // The damaged file and its log, as they were found, are aside; the fresh store is in place.
  void ExpectSetAside(const LogCapture& log) {
    // The text is SQLite's own message for a corrupt database, so it ties the move to a request
    // that failed and not to a check of the file's layout.
    EXPECT_TRUE(log.Contains("database disk image is malformed")) << savetest::AllLines(log);
    EXPECT_TRUE(log.Contains("moved to " + (dir / "save.db.damaged-1").string()));
    EXPECT_TRUE(savetest::ReadBytes(dir / "save.db.damaged-1") == damaged);
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db.damaged-1-wal"));
  }

  TempDir dir;
  std::filesystem::path path = dir / "save.db";
  std::unique_ptr<KeyValueStore> store;
  std::string damaged;
};

// The save answers true because the value is written again into the fresh store. The old keys are
// not carried over, so it is the only key left.
TEST_F(SaveStoreDamagedInRun, TheFailingSaveIsKeptInAFreshStore) {
  LogCapture log;
  EXPECT_TRUE(store->SaveInt("LaunchGameCount", 3));
  ExpectSetAside(log);
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"LaunchGameCount"});
  store.reset();
  // Earlier lines are dropped so that the last check speaks for the reopen alone.
  log.Clear();
  store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->LoadInt("LaunchGameCount"), 3);
  EXPECT_TRUE(log.lines().empty());
}

// Each answer is the one an empty store gives: nothing found, nothing deleted, and a delete all
// that succeeds.
TEST_F(SaveStoreDamagedInRun, EveryOtherRequestAnswersFromAFreshStore) {
  struct Case {
    const char* what;
    std::function<bool(KeyValueStore&)> answer;
  };
  const Case cases[] = {
      {"read", [](KeyValueStore& s) { return !s.Get("key17"); }},
      {"has", [](KeyValueStore& s) { return !s.Has("key17"); }},
      {"keys", [](KeyValueStore& s) { return s.Keys().empty(); }},
      {"delete", [](KeyValueStore& s) { return !s.Delete("key17"); }},
      {"delete all", [](KeyValueStore& s) { return s.DeleteAll(); }},
  };
  for (const Case& c : cases) {
    if (&c != cases) {  // a damaged store again for each case
      // The store is closed before its files are removed. Clearing the folder also frees the name
      // ending in damaged-1, which ExpectSetAside looks for, and calling SetUp by hand then builds
      // and spoils a new store.
      store.reset();
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove(entry);
      SetUp();
    }
    LogCapture log;
    EXPECT_TRUE(c.answer(*store)) << c.what;
    ExpectSetAside(log);
    EXPECT_EQ(log.Count("is damaged"), 1) << c.what;
    // Later requests go to the fresh store without another move.
    EXPECT_TRUE(store->SaveInt("n", 1)) << c.what;
    EXPECT_EQ(store->LoadInt("n"), 1) << c.what;
    EXPECT_EQ(log.Count("is damaged"), 1) << c.what;
  }
}

// The JSON library writes a number that is not finite as null, so without the refusal the record
// would be stored with its value lost. The good record saved first must survive the attempts that
// follow.
TEST_F(SaveStore, ARecordHoldingANumberThatIsNotFiniteIsRefusedAndTheOldOneStays) {
  ASSERT_TRUE(store->Save("Progress", "Progress[]", SlotList()));
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // where is the path the log line has to name, with list positions counted from 0. The list in
  // the second row has one item, so the number pushed onto it lands at position 1.
  struct Case {
    const char* where;
    std::function<void(Json&)> spoil;
  };
  const Case cases[] = {
      {"/1/characteristicDataList/0/floatvalue",
       [&](Json& j) { j[1]["characteristicDataList"][0]["floatvalue"] = nan; }},
      {"/0/itemStackDataList/1", [&](Json& j) { j[0]["itemStackDataList"].push_back(-inf); }},
      {"/0/graphId", [&](Json& j) { j[0]["graphId"] = inf; }},
  };
  for (const Case& c : cases) {
    // Each row spoils a new copy, so just one bad number is present and the logged path is
    // certain.
    Json spoilt = SlotList();
    c.spoil(spoilt);
    LogCapture log;
    EXPECT_FALSE(store->Save("Progress", "Progress[]", spoilt)) << c.where;
    EXPECT_TRUE(log.Contains(std::string("refused: the number at ") + c.where + " is not finite")) << c.where;
  }
  EXPECT_FALSE(store->Save("n", "float", Json(nan)));
  Reopen();
  EXPECT_EQ(store->Get("Progress")->value.dump(), SlotList().dump());
  EXPECT_FALSE(store->Has("n"));
}

// Here the file is sound and single values are wrong, so just those values fall back. 4294967296
// is 2^32 and would become 0 if cut to 32 bits; -2147483649 is one below the smallest int. The
// bool row holds 1, which is valid JSON but not true or false.
TEST(SaveStoreEdited, DamagedValuesReadAsAbsentWithALogLine) {
  TempDir dir;
  std::filesystem::path path = dir / "save.db";
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store);
    for (const char* k : {"record", "int", "big", "low", "float", "bool", "date"}) store->SaveInt(k, 1);
  }
  // Hand edits: tags kept, values replaced.
  ExecRaw(path,
          "UPDATE entries SET value = '{\"quality\": ' WHERE name = 'record';"
          "UPDATE entries SET tag = 'GameSetting' WHERE name = 'record';"
          "UPDATE entries SET value = '12abc' WHERE name = 'int';"
          "UPDATE entries SET value = '4294967296' WHERE name = 'big';"
          "UPDATE entries SET value = '-2147483649' WHERE name = 'low';"
          "UPDATE entries SET value = 'nan', tag = 'float' WHERE name = 'float';"
          "UPDATE entries SET value = '1', tag = 'bool' WHERE name = 'bool';"
          "UPDATE entries SET value = '\"13/45/2026 00:00:00\"', tag = 'date' WHERE name = 'date';");

  LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store);
  struct Case {
    const char* key;
    std::function<bool()> gaveDefault;
    const char* logged;
  };
  const Case cases[] = {
      {"record", [&] { return !store->Get("record"); }, "not valid JSON"},
      {"int", [&] { return store->LoadInt("int", -1) == -1; }, "not valid JSON"},
      {"big", [&] { return store->LoadInt("big", -1) == -1; }, "damaged int"},
      {"low", [&] { return store->LoadInt("low", -1) == -1; }, "damaged int"},
      {"float", [&] { return store->LoadFloat("float", -1) == -1; }, "damaged float"},
      {"bool", [&] { return store->LoadBool("bool", false) == false; }, "damaged bool"},
      {"date", [&] { return store->LoadDate("date") == DateTime{}; }, "damaged date"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_TRUE(c.gaveDefault()) << c.key;
    EXPECT_EQ(log.lines().size(), 1u) << c.key;
    EXPECT_TRUE(log.Contains("'" + std::string(c.key) + "'")) << c.key;
    EXPECT_TRUE(log.Contains(c.logged)) << c.key;
    // The row is still in the table, so Has answers true even though loading it gives the default.
    EXPECT_TRUE(store->Has(c.key)) << c.key;
  }
  // Saving over a damaged value mends it.
  EXPECT_TRUE(store->SaveInt("int", 9));
  EXPECT_EQ(store->LoadInt("int"), 9);
}

// The second connection stands in for the other process. BEGIN IMMEDIATE takes the write lock at
// once without changing anything, so each write below has to fail, log a line and leave the stored
// 1 alone.
TEST_F(SaveStore, WritesFailWithALogLineWhileAnotherProcessHoldsTheLock) {
  store->SaveInt("n", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  EXPECT_FALSE(store->SaveInt("n", 2));
  EXPECT_TRUE(log.Contains("save 'n' failed"));
  EXPECT_FALSE(store->Delete("n"));
  EXPECT_TRUE(log.Contains("delete 'n' failed"));
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_TRUE(log.Contains("delete all failed"));
  EXPECT_EQ(store->LoadInt("n"), 1);  // readers are not blocked by a writer

  // Releasing the lock must be enough for the same open store to save again.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->SaveInt("n", 3));
  EXPECT_EQ(store->LoadInt("n"), 3);
}

// ---- PreferenceStore ----

TEST(SavePrefs, ValuesRoundTripAcrossReopen) {
  TempDir dir;
  std::filesystem::path path = dir / "prefs.db";
  {
    auto prefs = engine::PreferenceStore::Open(path);
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->SetInt("MenuTitle_Locked", 1));
    EXPECT_TRUE(prefs->SetFloat("volume", 0.7f));
    EXPECT_TRUE(prefs->SetString("GameScene", "雨夜"));
  }
  auto prefs = engine::PreferenceStore::Open(path);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetInt("MenuTitle_Locked"), 1);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.7f);
  EXPECT_EQ(prefs->GetString("GameScene"), "雨夜");
  EXPECT_EQ(prefs->GetInt("absent", 4), 4);
  EXPECT_EQ(prefs->GetString("absent"), "");
}

// "s" holds "1", which would read as a number, and "i" holds an int that would fit a float; both
// still give the fallback, with one log line each.
TEST(SavePrefs, WrongKindDeleteAndDeleteAll) {
  TempDir dir;
  auto prefs = engine::PreferenceStore::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  prefs->SetString("s", "1");
  prefs->SetInt("i", 2);
  {
    LogCapture log;
    EXPECT_EQ(prefs->GetInt("s", -1), -1);
    EXPECT_EQ(prefs->GetFloat("i", -1), -1);
    EXPECT_EQ(log.lines().size(), 2u);
  }
  EXPECT_FALSE(prefs->Delete("absent"));
  EXPECT_TRUE(prefs->Delete("s"));
  EXPECT_FALSE(prefs->Has("s"));
  EXPECT_TRUE(prefs->Has("i"));
  EXPECT_TRUE(prefs->DeleteAll());
  EXPECT_FALSE(prefs->Has("i"));
}

// prefs stays open while the file is copied. Closing it would fold the log into the main file
// anyway, and the test would pass even if Flush did nothing.
TEST(SavePrefs, FlushPutsWritesIntoTheMainFile) {
  TempDir dir;
  auto prefs = engine::PreferenceStore::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  prefs->SetInt("n", 42);
  EXPECT_TRUE(prefs->Flush());
  // A copy of the main file alone, without its write-ahead log, already holds the value.
  std::filesystem::copy_file(dir / "prefs.db", dir / "copy.db");
  auto copy = engine::PreferenceStore::Open(dir / "copy.db");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetInt("n"), 42);
}

// The preference store must treat a file that is no database as the key-value store does: keep it
// under a new name and start afresh.
TEST(SavePrefs, DamagedFileIsMovedAside) {
  TempDir dir;
  savetest::WriteBytes(dir / "prefs.db", std::string(2048, '\x7f'));
  LogCapture log;
  auto prefs = engine::PreferenceStore::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  EXPECT_TRUE(log.Contains("prefs.db.damaged-1"));
  EXPECT_TRUE(prefs->SetInt("n", 1));
}

}  // namespace
