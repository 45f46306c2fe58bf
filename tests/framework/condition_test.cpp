// Condition chains: the And/Or rule over designer-bound predicates, and saved-key links.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/scene/world.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "framework/condition/SaveDataConditionConfig.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"

namespace {

using ConditionTestSource = engine::MemorySource;  // test content held in memory

// Predicates with fixed answers that remember which were asked.
class ConditionTestProbe final : public engine::Asset {
  ENGINE_TYPE(ConditionTestProbe, engine::Asset)
 public:
  // Holds the indexes in the order the predicates were asked, which shows where a chain stopped.
  std::vector<int> asked;
  // Answers whatever the link's second argument says, so a row in a table fixes each predicate's
  // result in its own JSON.
  bool Is(int index, bool answer) {
    asked.push_back(index);
    return answer;
  }
  // Returns an int on purpose: a method that can be bound by name but is no predicate.
  int Count() { return 1; }
};

// Keeps story content in memory, so a test can write an asset as JSON text and load it at once.
// The source is shared with the asset store; files added after SetSource are therefore found as
// well.
struct ConditionChainTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<ConditionTestSource> source = std::make_shared<ConditionTestSource>();
  ConditionTestProbe* probe = nullptr;

  // The set-up sits in the constructor because SavedKeyConditionTest overrides SetUp without
  // calling a base version. Moved into SetUp, it would be skipped there.
  ConditionChainTest() {
    // The engine types the story content names (objects, components, assets, templates).
    engine::Types::Register<engine::Object>();
    engine::Types::Register<engine::Component>();
    engine::Types::Register<engine::Behaviour>();
    engine::Types::Register<engine::Asset>();
    engine::Types::Register<engine::Template>();
    RegisterSaveTypes();
    RegisterConditionTypes();
    engine::Types::Register<ConditionTestProbe>();
    // The text name is what "method" in a link's JSON refers to, so the two must agree.
    engine::Types::Method<ConditionTestProbe>("Is", &ConditionTestProbe::Is);
    engine::Types::Method<ConditionTestProbe>("Count", &ConditionTestProbe::Count);
    engine::Assets::Get().SetSource(source);
    // The file has to be in the source before the load below asks for it.
    source->files["probe.json"] = R"({"type":"ConditionTestProbe"})";
    probe = engine::Assets::Get().Load<ConditionTestProbe>("probe");
  }
  // Writes a chain under the path and loads it. The links are comma-separated JSON objects without
  // the surrounding brackets, and empty text gives an empty chain. Callers use a new path for each
  // chain.
  ConditionConfig* Chain(const std::string& path, const std::string& links) {
    source->files[path + ".json"] = R"({"type":"ConditionConfig","conditions":[)" + links + "]}";
    return engine::Assets::Get().Load<ConditionConfig>(path);
  }
};

// A link: its join type, the index the probe records, what the predicate answers, and the wanted value.
std::string Link(int type, int index, bool answer, bool value = true) {
  // Link(1, 2, false) gives type 1, the arguments [2,false] and value true: an Or link whose
  // predicate records 2 and answers false, so it does not hold.
  return "{\"type\":" + std::to_string(type) + R"(,"callback":{"target":"probe","method":"Is","args":[)" +
         std::to_string(index) + "," + (answer ? "true" : "false") +
         "]},\"value\":" + (value ? "true" : "false") + "}";
}

TEST_F(ConditionChainTest, TheLastLinkDecidesUnlessAnAndFailsOrAnOrHolds) {
  struct Row {
    const char* what;
    std::string links;
    bool expected;
    std::vector<int> asked;
  };
  // Type 0 is And and type 1 is Or. An And link that fails ends the chain with false, an Or link
  // that holds ends it with true, and otherwise the next link is asked. In the first filled row
  // the And holds and does not end the chain, so the failing Or at the end makes it false.
  const Row rows[] = {
      {"empty", "", false, {}},
      {"And a (true), Or b (false)", Link(0, 1, true) + "," + Link(1, 2, false), false, {1, 2}},
      {"Or a (true), And b (false): b is not asked", Link(1, 1, true) + "," + Link(0, 2, false), true, {1}},
      {"Or false, And true", Link(1, 1, false) + "," + Link(0, 2, true), true, {1, 2}},
      {"And false stops at once", Link(0, 1, false) + "," + Link(1, 2, true), false, {1}},
      {"all And hold", Link(0, 1, true) + "," + Link(0, 2, true) + "," + Link(0, 3, true), true, {1, 2, 3}},
      {"one Or holds", Link(1, 1, false) + "," + Link(1, 2, true) + "," + Link(1, 3, false), true, {1, 2}},
      {"value false holds on a false answer", Link(0, 1, false, false), true, {1}},
      {"value false fails on a true answer", Link(0, 1, true, false), false, {1}},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // All rows share one probe, so its notes from the row before have to go.
    probe->asked.clear();
    ConditionConfig* chain = Chain("c/" + std::to_string(i++), r.links);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->Result(), r.expected);
    // Must come before the second call of Result() below, which adds its own questions to the
    // list.
    EXPECT_EQ(probe->asked, r.asked);
    // Chains hold no state: asking again gives the same.
    EXPECT_EQ(chain->Result(), r.expected);
  }
}

// A join type or relation outside its enumeration is refused when the asset loads, so play never meets one.
TEST_F(ConditionChainTest, AnUnknownJoinTypeIsALoadErrorNamingTheLink) {
  engine::LogCapture logs;
  // The first link is valid, yet the whole asset is refused because of the second. The message
  // counts links from zero, hence conditions[1].
  EXPECT_EQ(Chain("c/seven", Link(0, 1, true) + "," + Link(7, 2, false)), nullptr);
  EXPECT_TRUE(
      logs.Contains("c/seven.json.conditions[1], field 'type': 7 is not a value of this enumeration (0, 1)"));
  EXPECT_EQ(Chain("c/three", Link(3, 1, true)), nullptr);
  EXPECT_TRUE(logs.Contains("c/three.json.conditions[0], field 'type': 3 is not a value"));
}

TEST_F(ConditionChainTest, ALinkMustBindAPredicateThatAnswersTrueOrFalse) {
  engine::LogCapture logs;
  // The method exists and is bound, but its int result cannot serve as an answer, so the load
  // fails, not the later call.
  EXPECT_EQ(Chain("c/count", R"({"type":0,"callback":{"target":"probe","method":"Count","args":[]}})"),
            nullptr);
  EXPECT_TRUE(logs.Contains("does not answer true or false"));
  EXPECT_EQ(Chain("c/args", R"({"type":0,"callback":{"target":"probe","method":"Is","args":[1]}})"), nullptr);
  EXPECT_TRUE(logs.Contains("takes 2 argument(s), 1 given"));
  // An unset predicate answers false, so only a link that wants false holds.
  ConditionConfig* unset = Chain("c/unset", R"({"type":0,"value":false},{"type":0})");
  ASSERT_NE(unset, nullptr);
  // The first link wants false and holds. The second has no value field and so wants true, which
  // an unset predicate never gives; that And fails the chain.
  EXPECT_FALSE(unset->Result());
  EXPECT_TRUE(Chain("c/unset2", R"({"type":0,"value":false})")->Result());
}

// Adds a real save store in a folder of its own to the chain fixture, for links that compare
// stored values.
struct SavedKeyConditionTest : ConditionChainTest {
  std::filesystem::path folder;
  SaveComponent* save = nullptr;

  void SetUp() override {
    // mkdtemp replaces the six X in place with a unique ending, so the pattern must be a writable
    // string and holds the folder's name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "condition_test_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder = pattern;
    auto& classes = ReflectionUtility::Classes();
    // Both save helpers are listed, and the folder is set, before the save component becomes
    // active.
    classes.push_back({&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    classes.push_back({&DefaultSaveHelper::StaticType(), std::string(ReflectionUtility::kFrameworkModule)});
    SaveComponent::SetSaveFolder(folder);
    // Created inactive, so the component is already in place when Activate switches the object on.
    engine::Object* o = world.CreateObjectInactive("Save", nullptr, nullptr);
    save = static_cast<SaveComponent*>(o->AddComponent(SaveComponent::StaticType()));
    world.Activate(*o);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the call does not throw, so a folder that cannot be removed does not fail
    // the test.
    std::filesystem::remove_all(folder, ec);
  }
  // Like Chain, but for saved-key links. The text goes in as it is, so a caller may close the list
  // and add another field, as the s/mixed case does.
  SaveDataConditionConfig* Saved(const std::string& path, const std::string& links) {
    source->files[path + ".json"] =
        R"({"type":"SaveDataConditionConfig","savedataConditions":[)" + links + "]}";
    return engine::Assets::Get().Load<SaveDataConditionConfig>(path);
  }
};

TEST_F(SavedKeyConditionTest, SavedKeysCompareTheStoredValueOnTheLeft) {
  save->Save("i", 3);
  save->Save("f", 0.5f);
  save->Save("b", true);
  save->Save("s", std::string("b"));
  struct Row {
    const char* what;
    const char* link;
    bool expected;
  };
  // The stored value stands on the left: 0.5 Less 0.75 is true, and with the sides swapped it
  // would be false. A missing number counts as 0, so Greater 0 fails and LessEqual 0 holds. A
  // blank key is false even though 0 LessEqual 0 would hold. Links without dataValueType compare
  // integers.
  const Row rows[] = {
      {"absent int Greater 0", R"({"keyName":"none","relationalType":1,"intValue":0})", false},
      {"absent int LessEqual 0", R"({"keyName":"none","relationalType":4,"intValue":0})", true},
      {"int Equal", R"({"keyName":"i","relationalType":0,"intValue":3})", true},
      {"int NotEqual", R"({"keyName":"i","relationalType":5,"intValue":3})", false},
      {"float Less", R"({"keyName":"f","dataValueType":1,"relationalType":3,"floatValue":0.75})", true},
      {"bool as 0 and 1", R"({"keyName":"b","dataValueType":2,"relationalType":2,"boolValue":true})", true},
      {"text ordinally", R"({"keyName":"s","dataValueType":3,"relationalType":3,"stringValue":"c"})", true},
      {"absent text is empty text",
       R"({"keyName":"none","dataValueType":3,"relationalType":0,"stringValue":""})", true},
      {"blank key", R"({"keyName":"  ","relationalType":4,"intValue":0})", false},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SaveDataConditionConfig* c = Saved("s/" + std::to_string(i++), r.link);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Result(), r.expected);
  }
  engine::LogCapture logs;
  // Relation numbers end at 5, so 6 is refused at load time, like an unknown join type.
  EXPECT_EQ(Saved("s/relation", R"({"keyName":"i","relationalType":6,"intValue":3})"), nullptr);
  EXPECT_TRUE(
      logs.Contains("s/relation.json.savedataConditions[0], field 'relationalType': 6 is not a value"));
  // The inherited links are not read, and the chain rule joins the saved-key links.
  SaveDataConditionConfig* mixed =
      Saved("s/mixed", R"({"conditionType":1,"keyName":"i","relationalType":0,"intValue":9},
      {"conditionType":0,"keyName":"i","relationalType":0,"intValue":3}]
      ,"conditions":[{"type":0,"callback":{"target":"probe","method":"Is","args":[1,false]}})");
  ASSERT_NE(mixed, nullptr);
  // The Or link compares 3 with 9 and fails, so the chain goes on; the And link compares 3 with 3
  // and holds.
  EXPECT_TRUE(mixed->Result());
  // The inherited link would have noted index 1 and answered false, so an empty list proves that
  // it was never asked.
  EXPECT_TRUE(probe->asked.empty());
}

TEST_F(SavedKeyConditionTest, WithoutTheSaveStoreASavedKeyLinkIsFalse) {
  SaveDataConditionConfig* c = Saved("s/le", R"({"keyName":"none","relationalType":4,"intValue":0})");
  ASSERT_NE(c, nullptr);
  // The key is missing and counts as 0, which makes the link true while the store exists. This is
  // the baseline for the check below.
  EXPECT_TRUE(c->Result());
  // Removes the store at once, without waiting for a frame. The same asset is then asked again, so
  // its earlier true answer must not have been kept.
  world.DestroyImmediate(&save->object());
  EXPECT_FALSE(c->Result());
}

}  // namespace
