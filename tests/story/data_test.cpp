// Story variables, the event configurations that change them or saved keys, and data conditions.
#include <gtest/gtest.h>

#include <cmath>

#include "story/data/DataCondition.h"
#include "story_test_util.h"

namespace {

using namespace storytest;
using engine::LogCapture;

// Fixture for all the tests here. `store` is a borrowed pointer to the database of the player that
// Player() gives, and it is set before each test body runs. The tests write to it directly or
// through configurations loaded with Make, then read the result back from the same database.
struct StoryDataTest : StoryTest {
  NarrativeDataBase* store = nullptr;
  void SetUp() override { store = Player()->DataBase(); }
};

// An entry is a key, a type name and a text. The type name is fixed by the first write, and later
// writes replace the text only. The whole list is compared, so the order of creation counts as
// well.
TEST_F(StoryDataTest, AVariableKeepsTheTypeOfItsFirstValue) {
  store->SetData("n", 1);
  store->SetData("f", 1.5f);
  store->SetData("b", true);
  store->SetData("s", "字");
  store->SetData("n", 2.25f);  // a later float keeps "Int32", with the float's text
  EXPECT_EQ(
      store->Datas(),
      (std::vector<NarrativeData>{
          {"n", "Int32", "2.25"}, {"f", "Single", "1.5"}, {"b", "Boolean", "True"}, {"s", "String", "字"}}));
  EXPECT_EQ(store->GetData<float>("f"), 1.5f);
  EXPECT_TRUE(store->GetData<bool>("b"));
  EXPECT_EQ(store->GetData<std::string>("s"), "字");
  // Create builds an entry without a store. The float's text is the short "0.1", not the longer
  // decimal expansion of the nearest float.
  EXPECT_EQ(NarrativeData::Create("k", 0.1f).value, "0.1");
  EXPECT_EQ(NarrativeData::Create("k", -7).type, "Int32");
}

// A typed read of a missing key gives the type's default, so 0 alone does not tell a missing
// variable from a stored zero. HasValue, or a null from GetValue or GetTypeName, does.
TEST_F(StoryDataTest, MissingVariablesReadAsDefaultsAndUnreadableOnesWarn) {
  EXPECT_EQ(store->GetData<int>("none"), 0);
  EXPECT_EQ(store->GetData<float>("none"), 0.0f);
  EXPECT_FALSE(store->GetData<bool>("none"));
  EXPECT_EQ(store->GetData<std::string>("none"), "");
  EXPECT_EQ(store->GetValue("none"), nullptr);
  EXPECT_EQ(store->GetTypeName("none"), nullptr);
  EXPECT_FALSE(store->HasValue("none"));

  // These two writes leave "n" as type "Int32" with the text "2.5". The reads below go by the type
  // asked for, not the stored type name: as an int the text fails, as a float it gives 2.5.
  store->SetData("n", 1);
  store->SetData("n", 2.5f);
  store->SetData("word", "abc");
  // Spaces around the word and its small first letter must not stop a bool read, though the store
  // itself writes "True".
  store->SetData("flag", " true ");
  // The capture starts after the writes, so the line count at the end covers only the reads that
  // follow.
  LogCapture logs;
  EXPECT_EQ(store->GetData<int>("n"), 0);  // "2.5" is not a whole number
  EXPECT_TRUE(logs.Contains("story variable 'n' holds '2.5', which does not read as a whole number"));
  EXPECT_EQ(store->GetData<float>("n"), 2.5f);
  EXPECT_EQ(store->GetData<float>("word"), 0.0f);
  EXPECT_FALSE(store->GetData<bool>("word"));
  EXPECT_TRUE(store->GetData<bool>("flag"));
  // One warning each for "n" as an int, "word" as a float and "word" as a bool. The two reads that
  // succeed add none.
  EXPECT_EQ(logs.lines().size(), 3u);
}

// Four changes are announced: two writes, one ClearData and one ClearAllData. The restore in the
// middle is silent, which is why the last count is 4 and not 5.
TEST_F(StoryDataTest, ChangesAreAnnouncedAsTheSavedFormAndClearsAnnounceBoth) {
  std::vector<std::string> changed;
  int cleared = 0;
  store->OndatasChanged.Add([&](const std::string& json) { changed.push_back(json); });
  store->OnDataCleared.Add([&] { ++cleared; });
  store->SetData("a", 1);
  store->SetData("b", "x\"y");
  EXPECT_EQ(changed.back(),
            R"([{"key":"a","type":"Int32","value":"1"},{"key":"b","type":"String","value":"x\"y"}])");
  std::vector<NarrativeData> restored = store->Datas();
  restored.push_back({"a", "Int32", "9"});  // a restored list may repeat a key
  store->InitData(&restored);
  // Clearing a key removes each of its entries: both "a" with "1" and the repeated "a" with "9"
  // go, and only "b" is left.
  store->ClearData("a");
  EXPECT_EQ(changed.back(), R"([{"key":"b","type":"String","value":"x\"y"}])");
  store->ClearAllData();
  EXPECT_EQ(changed.back(), "[]");
  // One from ClearData and one from ClearAllData; each also announces the changed list.
  EXPECT_EQ(cleared, 2);
  EXPECT_EQ(changed.size(), 4u);
}

// A restore either replaces the whole list or changes nothing. Both ways in are covered, the slot
// text and the list pointer, and neither announces a change.
TEST_F(StoryDataTest, SlotTextRestoresTheListAndBadTextLeavesItAlone) {
  store->SetData("kept", 3);
  std::vector<NarrativeData> before = store->Datas();
  LogCapture logs;
  for (const char* bad : {"", "  \n", "{\"key\":1}", "[{\"key\":", "not json"}) {
    SCOPED_TRACE(bad);
    store->InitData(std::string_view(bad));
    EXPECT_EQ(store->Datas(), before);
  }
  // Five texts are turned away but only three lines are expected, so a list that stays as it was
  // does not always come with a message.
  EXPECT_EQ(logs.Count("the saved list does not read"), 3);
  int events = 0;
  store->OndatasChanged.Add([&](const std::string&) { ++events; });
  store->InitData(std::string_view(
      R"([{"key":"x","type":"Int32","value":"5"},{"key":"x","type":"String","value":"dup"}])"));
  EXPECT_EQ(store->GetData<int>("x"), 5);  // the first entry of a key answers
  EXPECT_EQ(store->Datas().size(), 2u);
  // The listener was added before the good restore, so a count of 0 shows that InitData does not
  // raise OndatasChanged.
  EXPECT_EQ(events, 0);
  std::string saved = store->ToJson();
  // The cast picks the overload that takes a list. A null list is no order to clear: both entries
  // of "x" stay.
  store->InitData(static_cast<const std::vector<NarrativeData>*>(nullptr));
  EXPECT_EQ(store->Datas().size(), 2u);
  std::vector<NarrativeData> list{{"y", "Boolean", "False"}};
  store->InitData(&list);
  EXPECT_EQ(store->Datas(), list);
  // `saved` was taken while the list held "x" twice. Restoring it over the single "y" and getting
  // the same text back shows that repeats survive the round trip.
  store->InitData(std::string_view(saved));
  EXPECT_EQ(store->ToJson(), saved);
}

// The first entry of a key, found by walking the list: what every lookup must agree with.
const NarrativeData* FirstOf(const std::vector<NarrativeData>& list, std::string_view key) {
  // The result points into the caller's list, so it is good only until that list next changes. The
  // test below relies on this to compare addresses.
  for (const NarrativeData& d : list)
    if (d.key == key) return &d;
  return nullptr;
}

TEST_F(StoryDataTest, LookupsFollowTheListThroughEveryKindOfChange) {
  // Writes, clears and restores (lists that repeat a key or lost their first entry), mixed; after each one
  // every key reads as the first entry of the list names it.
  const char* keys[] = {"a", "b", "c", "OptionNode.Triggered.1", "OptionNode.Triggered.2", "计数"};
  // A fixed seed gives the same 400 rounds on every run, so the round number in a failure's trace
  // is enough to reach the same state again.
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    // Unsigned arithmetic wraps by definition, so the overflow here is well defined. The high 16
    // bits are used because the low bits of such a generator repeat after short periods. The
    // result lies in 0 to n - 1.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 400; ++round) {
    std::string key = keys[next(6)];
    switch (next(7)) {
      case 0:
        store->SetData(key, int(next(100)));
        break;
      case 1:
        store->SetData(key, "t" + std::to_string(round));
        break;
      case 2:
        store->ClearData(key);
        break;
      case 3: {
        // The repeat goes on the end. If the key is already in the list, its older entry must go
        // on answering; if not, this new one answers.
        std::vector<NarrativeData> list = store->Datas();
        list.push_back({key, "String", "dup" + std::to_string(round)});
        store->InitData(&list);
        break;
      }
      case 4: {
        // The same key stands at both ends, so "4" must answer and never "6". "z" is not among the
        // keys drawn above, so this restore is what brings it in for the check below.
        std::vector<NarrativeData> list{{key, "Int32", "4"}, {"z", "Int32", "5"}, {key, "Int32", "6"}};
        store->InitData(&list);
        break;
      }
      case 5:
        // A round trip through the saved text must keep order and repeats, so the lookups may not
        // change.
        store->InitData(std::string_view(store->ToJson()));
        break;
      case 6: {
        std::vector<NarrativeData> list = store->Datas();
        // Dropping the head moves all later entries up by one, and may make a repeat the first
        // entry of its key. Erasing from an empty list would be undefined, hence the test.
        if (!list.empty()) list.erase(list.begin());
        store->InitData(&list);
        break;
      }
    }
    for (std::string_view k :
         {"a", "b", "c", "OptionNode.Triggered.1", "OptionNode.Triggered.2", "计数", "z"}) {
      SCOPED_TRACE(std::to_string(round) + " " + std::string(k));
      const NarrativeData* want = FirstOf(store->Datas(), k);
      ASSERT_EQ(store->HasValue(k), want != nullptr);
      // A missing key has no entry to compare, and the type name below would be read through a
      // null pointer.
      if (!want) continue;
      // Addresses are compared, not texts: GetValue must point into the list itself, at the first
      // entry. A repeat that happens to hold the same text would not pass.
      ASSERT_EQ(store->GetValue(k), &want->value);
      ASSERT_EQ(*store->GetTypeName(k), want->type);
    }
  }
}

TEST_F(StoryDataTest, LookupsHoldWhileTheIndexGrowsAndAfterItIsBuiltAnew) {
  // Thousands of keys make the index grow many times over; every one still reads as its own entry, in the
  // order written, and keys never written read as missing.
  const int count = 5000;
  for (int i = 0; i < count; ++i) store->SetData("OptionNode.Triggered." + std::to_string(i), i);
  ASSERT_EQ(store->Datas().size(), size_t(count));
  // Every seventh key, from 0 to 4998, is enough to sample the whole range.
  for (int i = 0; i < count; i += 7) {
    std::string key = "OptionNode.Triggered." + std::to_string(i);
    ASSERT_EQ(store->GetData<int>(key), i) << key;
    ASSERT_EQ(store->Datas()[size_t(i)].key, key);
  }
  // Near misses: the first number never written, and the bare prefix that all the written keys
  // share. A lookup that matched on part of a key would find them.
  EXPECT_FALSE(store->HasValue("OptionNode.Triggered." + std::to_string(count)));
  EXPECT_FALSE(store->HasValue("OptionNode.Triggered."));
  // A restored list that names a key twice: the first entry wins, also past the first thousands.
  std::vector<NarrativeData> list = store->Datas();
  // "4321" gets its repeat at the end, so the old entry still wins with 4321. "4999" gets its
  // repeat at the front, so the new entry wins with -2.
  list.push_back({"OptionNode.Triggered.4321", "Int32", "-1"});
  list.insert(list.begin(), {"OptionNode.Triggered.4999", "Int32", "-2"});
  store->InitData(&list);
  EXPECT_EQ(store->GetData<int>("OptionNode.Triggered.4321"), 4321);
  EXPECT_EQ(store->GetData<int>("OptionNode.Triggered.4999"), -2);
  // A write after the restore changes the first entry only, and a new key goes on the end.
  store->SetData("OptionNode.Triggered.4999", 7);
  EXPECT_EQ(store->Datas().front().value, "7");
  // The insertion at the front moved each old entry up by one, so the old "4999" now sits at index
  // 5000, which is `count`. The write above must have left it alone.
  EXPECT_EQ(store->Datas()[size_t(count)].value, "4999");
  store->SetData("new", 1);
  EXPECT_EQ(store->Datas().back().key, "new");
  EXPECT_EQ(store->GetData<int>("new"), 1);
  // Clearing must empty the index along with the list: an old key reads as missing, and writing it
  // again starts a new entry.
  store->ClearAllData();
  EXPECT_FALSE(store->HasValue("OptionNode.Triggered.0"));
  store->SetData("OptionNode.Triggered.0", 3);
  EXPECT_EQ(store->GetData<int>("OptionNode.Triggered.0"), 3);
}

TEST_F(StoryDataTest, TheAnnouncedTextIsTheSavedFormAfterEveryKindOfChange) {
  // The listeners' text is patched by each write, not written anew: it must still be the list's saved form,
  // through values that grow and shrink, escapes, new keys, clears and restores between writes.
  std::vector<std::string> heard;
  // Each announcement is kept, so a round can check both that exactly one came and that its text
  // equals ToJson().
  store->OndatasChanged.Add([&](const std::string& json) { heard.push_back(json); });
  const char* keys[] = {"a", "名字", "OptionNode.Triggered.1", "q\"uote"};
  // The texts differ in length and in what must be escaped: none, a line break, quotes, characters
  // of several bytes and a control character. A patch that misjudged the length of the old or new
  // value would spoil the text after it.
  const char* texts[] = {"", "x", "long text\n with \"escapes\"", "字字字", "\x01"};
  unsigned seed = 11;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string key = keys[next(4)];
    size_t before = heard.size();
    switch (next(8)) {
      case 0:
        // Values run from -1000 to 999, so the number's text takes between one and five characters
        // and the patched place grows and shrinks.
        store->SetData(key, int(next(2000)) - 1000);
        break;
      case 1:
        store->SetData(key, texts[next(5)]);
        break;
      case 2:
        store->SetData(key, next(2) == 0);
        break;
      case 3:
        // Eighths from 0 to 12.375 are exact in binary, so their texts hold no rounding noise.
        store->SetData(key, float(next(100)) / 8.0f);
        break;
      case 4:
        // The key may not be in the list at this point. The check after the switch still expects
        // one announcement.
        store->ClearData(key);
        break;
      case 5: {
        std::vector<NarrativeData> list = store->Datas();
        list.push_back({key, "String", "dup"});
        store->InitData(&list);  // no announcement; the next write must not patch a stale text
        // `continue` moves on to the next round of the loop, past the check below, because a
        // restore announces nothing. What it did to the list is checked by the next write.
        continue;
      }
      case 6:
        store->InitData(std::string_view(R"([{"key":"a","type":"Int32","value":"12"}])"));
        continue;
      case 7:
        // The round number makes the key new each time, so this always appends an entry. The
        // restore in case 6 cuts the list back to one.
        store->SetData("n" + std::to_string(round), round);
        break;
    }
    ASSERT_EQ(heard.size(), before + 1);
    ASSERT_EQ(heard.back(), store->ToJson());
  }
}

// Writing "a" calls the first listener, which writes "b". That inner announcement runs to its end
// first, so the second listener hears the text with both keys and only then the outer text with
// "a" alone. The outer text must therefore not change while its listeners are still being called.
TEST_F(StoryDataTest, AListenerThatWritesLeavesTheOthersTheTextOfTheirOwnChange) {
  std::vector<std::string> second;
  bool nested = false;
  store->OndatasChanged.Add([&](const std::string&) {
    if (nested) return;
    // Set before the write, because the write calls this same listener again. With the flag set
    // later it would go on writing without end.
    nested = true;
    store->SetData("b", 2);  // a write from inside the announcement of "a"
  });
  store->OndatasChanged.Add([&](const std::string& json) { second.push_back(json); });
  store->SetData("a", 1);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0], R"([{"key":"a","type":"Int32","value":"1"},{"key":"b","type":"Int32","value":"2"}])");
  EXPECT_EQ(second[1], R"([{"key":"a","type":"Int32","value":"1"}])");  // "a"'s announcement, as it began
  // `nested` is still true, so this write causes no other. Its text must hold "b" as well, which
  // shows that the patched text was not left behind by the nested write.
  store->SetData("a", 100);
  EXPECT_EQ(second.back(), store->ToJson());
}

TEST_F(StoryDataTest, ASlotTextOfTheShippedFormReadsBackAndWritesOutUnchanged) {
  // As a save slot holds it: creation order, a repeated key, escapes and Chinese text.
  const std::string slot =
      R"([{"key":"OptionNode.Triggered.5643cc78-3798-5b07-8583-52e1d10a7f81","type":"Boolean","value":"True"},)"
      R"({"key":"bookshopVisits","type":"Int32","value":"2"},{"key":"名字","type":"String","value":"林\"小\"雨\n"},)"
      R"({"key":"bookshopVisits","type":"Single","value":"0.5"},{"key":"mood","type":"Single","value":"-1.25"}])";
  store->InitData(std::string_view(slot));
  // The comparison is exact: the escapes must come out as they went in, and the Chinese text as
  // plain characters rather than as escaped codes.
  EXPECT_EQ(store->ToJson(), slot);
  EXPECT_EQ(store->GetData<int>("bookshopVisits"), 2);  // the first of the repeated key
  store->SetData("bookshopVisits", 3);  // overwrites the first in place; order and the repeat stay
  store->SetData("new", true);
  EXPECT_EQ(
      store->ToJson(),
      R"([{"key":"OptionNode.Triggered.5643cc78-3798-5b07-8583-52e1d10a7f81","type":"Boolean","value":"True"},)"
      R"({"key":"bookshopVisits","type":"Int32","value":"3"},{"key":"名字","type":"String","value":"林\"小\"雨\n"},)"
      R"({"key":"bookshopVisits","type":"Single","value":"0.5"},{"key":"mood","type":"Single","value":"-1.25"},)"
      R"({"key":"new","type":"Boolean","value":"True"}])");
}

// One event configuration changing one variable.
struct EventRow {
  // Shown in the trace when the row fails.
  const char* what;
  const char* event;   // the SetDataEvent's members
  // A kind letter, a colon and the text: "i:3" is the int 3, "f:1.25" a float, "b:1" true and
  // "b:0" false, "s:abc" a text.
  const char* before;  // the variable's value before (nullptr: missing), written with its kind
  const char* value;   // the text afterwards
  // The stored type name afterwards. For a variable that already exists it is that of its first
  // value, whatever kind the event has.
  const char* type;
};

// As the rows show, action 0 covers, 1 adds and 2 takes away; kinds 0 to 3 are int, float, bool
// and text. Adding bools acts as "or", and taking away true gives false while taking away false
// changes nothing. Taking "ab" from "abcabab" leaves "c". A float event adding 0.5 to the int 1
// gives the text "1.5", still typed "Int32".
TEST_F(StoryDataTest, CoverAddAndLessByKind) {
  const EventRow rows[] = {
      {"add 1 to a missing int", R"("actionType":1,"valueType":0,"intValue":1)", nullptr, "1", "Int32"},
      {"cover an int", R"("actionType":0,"valueType":0,"intValue":7)", "i:3", "7", "Int32"},
      {"less from an int", R"("actionType":2,"valueType":0,"intValue":5)", "i:3", "-2", "Int32"},
      {"ints wrap around", R"("actionType":1,"valueType":0,"intValue":1)", "i:2147483647", "-2147483648",
       "Int32"},
      {"add a float", R"("actionType":1,"valueType":1,"floatValue":0.5)", "f:1.25", "1.75", "Single"},
      {"less a float from a missing one", R"("actionType":2,"valueType":1,"floatValue":0.5)", nullptr, "-0.5",
       "Single"},
      {"a float event on an int variable", R"("actionType":1,"valueType":1,"floatValue":0.5)", "i:1", "1.5",
       "Int32"},
      {"false add true", R"("actionType":1,"valueType":2,"boolValue":true)", "b:0", "True", "Boolean"},
      {"true add false", R"("actionType":1,"valueType":2,"boolValue":false)", "b:1", "True", "Boolean"},
      {"true less true", R"("actionType":2,"valueType":2,"boolValue":true)", "b:1", "False", "Boolean"},
      {"true less false", R"("actionType":2,"valueType":2,"boolValue":false)", "b:1", "True", "Boolean"},
      {"false less anything", R"("actionType":2,"valueType":2,"boolValue":true)", "b:0", "False", "Boolean"},
      {"append text", R"("actionType":1,"valueType":3,"stringValue":"乙")", "s:甲", "甲乙", "String"},
      {"append to a missing text", R"("actionType":1,"valueType":3,"stringValue":"乙")", nullptr, "乙",
       "String"},
      {"remove every occurrence", R"("actionType":2,"valueType":3,"stringValue":"ab")", "s:abcabab", "c",
       "String"},
      {"remove nothing for empty", R"("actionType":2,"valueType":3,"stringValue":"")", "s:abc", "abc",
       "String"},
  };
  int i = 0;
  for (const EventRow& r : rows) {
    SCOPED_TRACE(r.what);
    // Without this, "v" would keep the type name of an earlier row, and the rows with a missing
    // variable would not start from nothing.
    store->ClearAllData();
    if (r.before) {
      std::string b = r.before;
      // Skips the letter and the colon, so "i:3" gives "3". Each starting value in the table has
      // those two characters, which substr needs in order not to throw.
      std::string v = b.substr(2);
      switch (b[0]) {
        case 'i':
          store->SetData("v", std::stoi(v));
          break;
        case 'f':
          store->SetData("v", std::stof(v));
          break;
        case 'b':
          store->SetData("v", v == "1");
          break;
        // Any other letter means text; the table uses "s".
        default:
          store->SetData("v", v);
      }
    }
    // The counter gives each row a path of its own, ev/0, ev/1 and so on, which keeps the rows'
    // assets apart.
    auto* config = Make<SetDataEventConfig>(
        "ev/" + std::to_string(i++),
        std::string(R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":"v",)") + r.event + "}]}");
    ASSERT_NE(config, nullptr);
    config->Trigger();
    // Stops here if the event wrote nothing, as the next lines read through the pointer.
    ASSERT_NE(store->GetValue("v"), nullptr);
    EXPECT_EQ(*store->GetValue("v"), r.value);
    EXPECT_EQ(*store->GetTypeName("v"), r.type);
  }
}

TEST_F(StoryDataTest, EventsNeedAKeyAndAStoreAndTheKindsRunOnlyTheirOwnLists) {
  rec();
  auto* config = Make<SetDataEventConfig>("ev/mixed", R"({"type":"SetDataEventConfig",
      "events":[{"nodeEvent":[{"target":"t/rec","method":"Record","args":["inherited"]}]}],
      "setDataEvents":[{"keyName":"  ","actionType":0,"valueType":0,"intValue":1},
                       {"keyName":"　","actionType":0,"valueType":0,"intValue":1},
                       {"keyName":"ok","actionType":0,"valueType":0,"intValue":1}]})");
  ASSERT_NE(config, nullptr);
  config->Trigger();
  // Only "ok" is written. The other two keys are blank, one made of ordinary spaces and one of a
  // full-width space, so both count as no key.
  EXPECT_EQ(store->Datas().size(), 1u);
  // The configuration also carries an `events` list of the general kind. Trigger on a
  // SetDataEventConfig must not run it, so the recorder hears nothing.
  EXPECT_TRUE(rec()->log.empty());

  // The second world gets its types registered and the asset source set again before the same
  // configuration is loaded in it.
  engine::World bare;  // a scene whose player has no store
  RegisterTestTypes();
  engine::Assets::Get().SetSource(source);
  auto* again = engine::Assets::Get().Load<SetDataEventConfig>("ev/mixed");
  // With no store to write to, this must simply do nothing; the next line confirms that there is
  // none.
  again->Trigger();
  EXPECT_EQ(NarrativeManager::Instance()->DataBase(), nullptr);
}

// The condition is asked per action: the shut gate drops its own call only, and the action after
// it still runs. An action with no condition always runs, and calls within one action go in the
// order listed.
TEST_F(StoryDataTest, EventConfigurationRunsTheActionsWhoseConditionHoldsInOrder) {
  rec();
  MakeGate("open", true);
  MakeGate("shut", false);
  auto* config = Make<EventConfig>("ev/gated", R"({"type":"EventConfig","events":[
      {"conditionConfig":"g/open","nodeEvent":[{"target":"t/rec","method":"Record","args":["1"]},
                                               {"target":"t/rec","method":"Record","args":["2"]}]},
      {"conditionConfig":"g/shut","nodeEvent":[{"target":"t/rec","method":"Record","args":["hidden"]}]},
      {"nodeEvent":[{"target":"t/rec","method":"Record","args":["3"]}]}]})");
  ASSERT_NE(config, nullptr);
  config->Trigger();
  EXPECT_EQ(rec()->log, (std::vector<std::string>{"1", "2", "3"}));
}

// One comparison of a story variable.
struct ConditionRow {
  const char* what;
  // The JSON of the elements of `dataConditions`, put between the array's brackets by the test.
  const char* links;
  bool expected;
};

// Relations 0 to 5 are Equal, Greater, GreaterEqual, Less, LessEqual and NotEqual; a row without
// `dataValueType` compares ints. A missing int counts as 0, so Less 3 holds, yet a blank key fails
// the same comparison. A missing text is not equal to "", while a stored empty text is.
TEST_F(StoryDataTest, DataConditionsCompareTheStoredValueOnTheLeft) {
  store->SetData("i", 3);
  // Stored as the text "0.1". Reading it back must give exactly the same float, or the row that
  // tests for equality would fail.
  store->SetData("f", 0.1f);
  store->SetData("b", true);
  store->SetData("s", "b");
  store->SetData("empty", "");
  const ConditionRow rows[] = {
      {"missing int Greater 3 is 0 > 3", R"({"keyName":"none","relationalType":1,"intValue":3})", false},
      {"missing int Less 3", R"({"keyName":"none","relationalType":3,"intValue":3})", true},
      {"int Equal", R"({"keyName":"i","relationalType":0,"intValue":3})", true},
      {"int GreaterEqual", R"({"keyName":"i","relationalType":2,"intValue":4})", false},
      {"int LessEqual", R"({"keyName":"i","relationalType":4,"intValue":3})", true},
      {"int NotEqual", R"({"keyName":"i","relationalType":5,"intValue":3})", false},
      {"float exactly", R"({"keyName":"f","dataValueType":1,"relationalType":0,"floatValue":0.1})", true},
      {"bool as 0 and 1", R"({"keyName":"b","dataValueType":2,"relationalType":1,"boolValue":false})", true},
      {"text ordinally", R"({"keyName":"s","dataValueType":3,"relationalType":1,"stringValue":"a"})", true},
      {"text Less", R"({"keyName":"s","dataValueType":3,"relationalType":3,"stringValue":"ba"})", true},
      {"an empty text equals empty",
       R"({"keyName":"empty","dataValueType":3,"relationalType":0,"stringValue":""})", true},
      {"a missing text equals no text",
       R"({"keyName":"none","dataValueType":3,"relationalType":0,"stringValue":""})", false},
      {"a missing text differs from empty",
       R"({"keyName":"none","dataValueType":3,"relationalType":5,"stringValue":""})", true},
      {"blank key", R"({"keyName":" ","relationalType":3,"intValue":3})", false},
  };
  int i = 0;
  for (const ConditionRow& r : rows) {
    SCOPED_TRACE(r.what);
    auto* c = Make<DataConditionConfig>(
        "dc/" + std::to_string(i++),
        std::string(R"({"type":"DataConditionConfig","dataConditions":[)") + r.links + "]}");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Result(), r.expected);
  }
}

// An action, kind or relation outside its enumeration never reaches play: the asset does not load.
TEST_F(StoryDataTest, UnknownActionsKindsAndRelationsAreLoadErrorsNamingTheField) {
  struct Row {
    const char* path;
    const char* json;
    // Part of the logged line: the asset's path with ".json", the array element, the field and the
    // number that was refused.
    const char* expected;
  };
  const Row rows[] = {
      {"ev/action", R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":"v","actionType":9}]})",
       "ev/action.json.setDataEvents[0], field 'actionType': 9 is not a value of this enumeration (0, 1, 2)"},
      {"ev/kind", R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":"v","valueType":9}]})",
       "ev/kind.json.setDataEvents[0], field 'valueType': 9 is not a value"},
      {"dc/relation",
       R"({"type":"DataConditionConfig","dataConditions":[{"keyName":"i","relationalType":8}]})",
       "dc/relation.json.dataConditions[0], field 'relationalType': 8 is not a value of this enumeration "
       "(0, 1, 2, 3, 4, 5)"},
      {"dc/kind", R"({"type":"DataConditionConfig","dataConditions":[{"keyName":"i","dataValueType":-1}]})",
       "dc/kind.json.dataConditions[0], field 'dataValueType': -1 is not a value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    // A new capture for each row, so a message from an earlier row cannot satisfy this one.
    engine::LogCapture logs;
    Put(r.path, r.json);
    EXPECT_EQ(engine::Assets::Get().Load(r.path), nullptr);
    // On failure the last logged line is shown; the test for an empty log keeps back() from being
    // called on nothing.
    EXPECT_TRUE(logs.Contains(r.expected)) << (logs.lines().empty() ? "" : logs.lines().back().text);
  }
}

// A link's type says how it joins the link after it: 1 is "or", 0 is "and". F with 1 then T gives
// true, and T with 0 then F gives false; joining to the link before would turn both results round.
// An empty chain is false.
TEST_F(StoryDataTest, DataConditionChainsFollowTheChainRuleAndIgnoreTheInheritedLinks) {
  store->SetData("t", 1);
  // "t" Equal 1 holds, "t" Equal 2 fails.
  const char* T = R"("keyName":"t","relationalType":0,"intValue":1)";
  const char* F = R"("keyName":"t","relationalType":0,"intValue":2)";
  // Builds one element of the chain from its joining type and the comparison's fields.
  auto link = [](int type, const char* body) {
    return std::string("{\"conditionType\":") + std::to_string(type) + "," + body + "}";
  };
  struct Row {
    std::string links;
    bool expected;
  };
  const Row rows[] = {
      {"", false},
      {link(1, F) + "," + link(0, T), true},
      {link(0, T) + "," + link(1, F), false},
      {link(0, T) + "," + link(0, T), true},
      {link(1, F) + "," + link(1, F), false},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.links);
    auto* c = Make<DataConditionConfig>(
        "dcc/" + std::to_string(i++), R"({"type":"DataConditionConfig","dataConditions":[)" + r.links + "]}");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Result(), r.expected);
  }
  // Flag 0 is set to true so that the false result below cannot be put down to a flag that was
  // off. The empty `asked` list then shows that the inherited condition was not evaluated at all.
  Make<StoryTestFlags>("t/flags", R"({"type":"StoryTestFlags"})")->values[0] = true;
  auto* inherited = Make<DataConditionConfig>("dcc/inherited", R"({"type":"DataConditionConfig",
      "conditions":[{"type":0,"callback":{"target":"t/flags","method":"Flag","args":[0]}}]})");
  EXPECT_FALSE(inherited->Result());
  EXPECT_TRUE(Load<StoryTestFlags>("t/flags")->asked.empty());
}

TEST_F(StoryDataTest, SavedKeyEventsChangeTheSaveStoreAtOnce) {
  TempDir dir;
  SaveComponent* save = MakeSaveStore(world, dir.path());
  auto* config = Make<SaveDataEventConfig>("ev/save", R"({"type":"SaveDataEventConfig","saveDataEvents":[
      {"keyName":"DoorOpened","actionType":0,"valueType":2,"boolValue":true},
      {"keyName":"Visits","actionType":1,"valueType":0,"intValue":2},
      {"keyName":"Name","actionType":1,"valueType":3,"stringValue":"门"},
      {"keyName":"","actionType":1,"valueType":0,"intValue":2}]})");
  ASSERT_NE(config, nullptr);
  // Triggered twice to show that adding builds on the saved value: "Visits" goes from missing to 2
  // to 4, and "Name" from missing to one character to two. Covering "DoorOpened" with true a
  // second time changes nothing.
  config->Trigger();
  config->Trigger();
  EXPECT_TRUE(save->Load<bool>("DoorOpened"));
  EXPECT_EQ(save->Load<int>("Visits"), 4);
  EXPECT_EQ(save->Load<std::string>("Name"), "门门");
  EXPECT_TRUE(store->Datas().empty());  // story variables are not touched

  // Written through at once: a second store on the same folder reads them.
  engine::World other;
  RegisterTestTypes();
  SaveComponent* reread = MakeSaveStore(other, dir.path());
  EXPECT_EQ(reread->Load<int>("Visits"), 4);
}

// No save store is made in this world. The event must then do nothing, and must not fall back to
// writing "Visits" as a story variable.
TEST_F(StoryDataTest, SavedKeyEventsDoNothingWithoutASaveStore) {
  auto* config = Make<SaveDataEventConfig>("ev/nosave", R"({"type":"SaveDataEventConfig","saveDataEvents":[
      {"keyName":"Visits","actionType":1,"valueType":0,"intValue":2}]})");
  ASSERT_NE(config, nullptr);
  config->Trigger();
  EXPECT_TRUE(store->Datas().empty());
}

}  // namespace
