// Statistics: bounded changes and their notices, the condition callbacks, the per-step decay and the
// threshold cascade of the controller, and what bad input does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "state/characteristic/CharacteristicCollection.h"
#include "state/characteristic/CharacteristicController.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/CharacteristicUnit.h"
#include "state/characteristic/CharacteristicValue.h"
#include "state/characteristic/Register.h"
#include "story/Register.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"
#include "story/narrative/NarrativeNode.h"

namespace {

using Lines = std::vector<std::string>;

using CharacteristicTestSource = engine::MemorySource;  // test content held in memory

// Writes what designer events tell it into one shared trace.
class CharacteristicTrace final : public engine::Asset {
  // Gives the class the type name that content uses in its "type" field, so the trace can be
  // loaded and targeted like any other asset.
  ENGINE_TYPE(CharacteristicTrace, engine::Asset)
 public:
  Lines lines;
  // Reached in two ways: directly from the listeners of the fixture, and by name from events
  // written in JSON. Both append to the same list, which is what makes their relative order
  // testable.
  void Note(std::string what) { lines.push_back(std::move(what)); }
};

struct CharacteristicTest : ::testing::Test {
  engine::World world;
  // Shared with the asset store, so files that Put adds after SetSource can still be loaded.
  std::shared_ptr<CharacteristicTestSource> source = std::make_shared<CharacteristicTestSource>();
  CharacteristicManager* manager = nullptr;
  CharacteristicCollection* collection = nullptr;
  CharacteristicTrace* trace = nullptr;

  // The types have to be registered before the first Load, because content names its class as
  // text.
  CharacteristicTest() {
    engine::RegisterEngineTypes();
    RegisterStoryTypes();
    RegisterCharacteristicTypes();
    engine::Types::Register<CharacteristicTrace>();
    // A bound event finds its method by this text, so it must match the "method":"Note" written in
    // the controller scene.
    engine::Types::Method<CharacteristicTrace>("Note", &CharacteristicTrace::Note);
    engine::Assets::Get().SetSource(source);
    Put("trace", R"({"type":"CharacteristicTrace"})");
    // Loaded through the asset store instead of built by hand, so that an event with the target
    // "trace" reaches this very object.
    trace = engine::Assets::Get().Load<CharacteristicTrace>("trace");
  }

  // Adds the .json ending, so callers use the same path here as in Load. Writing to a path again
  // replaces its text.
  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  // The default value is set to the maximum, not to the starting value: a unit made with 50 of 100
  // resets to 100. Only the integer fields are written, so tests of the other kinds set their own
  // fields after loading.
  CharacteristicUnit* Unit(const std::string& name, int value, int max, int type = 0) {
    Put("c/" + name, R"({"type":"CharacteristicUnit","characteristicType":)" + std::to_string(type) +
                         R"(,"intvalue":)" + std::to_string(value) + R"(,"intvalueMax":)" +
                         std::to_string(max) + R"(,"intDefaultValue":)" + std::to_string(max) + "}");
    return engine::Assets::Get().Load<CharacteristicUnit>("c/" + name);
  }
  // A scene manager whose collection holds `units`; with `listen`, each notice is written into the trace.
  void Manage(std::vector<CharacteristicUnit*> units, bool listen = true) {
    std::string list;
    // Writes the opening quote with a comma in front from the second path on, so two units give
    // "c/life","c/health" and an empty list gives [].
    for (CharacteristicUnit* u : units) list += (list.empty() ? "\"" : ",\"") + u->path() + "\"";
    Put("c/collection", R"({"type":"CharacteristicCollection","collection":[)" + list + "]}");
    collection = engine::Assets::Get().Load<CharacteristicCollection>("c/collection");
    manager = world.CreateObject("Characteristics")->AddComponent<CharacteristicManager>();
    manager->currentCollection = collection;
    if (listen) Listen();
  }
  // Listeners run in the order they were added. A test about the cascade therefore has to call
  // this after the controller has subscribed, or each "less" line would come before the effects it
  // causes.
  void Listen() {
    manager->onValueAdd.Add([this](CharacteristicUnit* u) { trace->Note("add " + u->name); });
    manager->onValueLess.Add([this](CharacteristicUnit* u) { trace->Note("less " + u->name); });
    manager->onValueUpdate.Add([this](CharacteristicUnit* u) { trace->Note("update " + u->name); });
  }
  Lines& lines() { return trace->lines; }
};

TEST_F(CharacteristicTest, IntegerChangesStayWithinBoundsRoundHalvesToEvenAndAlwaysNotify) {
  struct Row {
    const char* what;
    int start;
    char op;  // + - =
    engine::Value value;
    int expected;
  };
  // The amount is rounded before it is added: 2.5 becomes 2 and gives 52, 3.5 becomes 4 and gives
  // 54. The result is then held between 0 and the maximum, so 95 + 10 gives 100 and 95 - 200 gives
  // 0. Number text may have blanks around it, and " 12.5 " is set as 12.
  const Row rows[] = {
      {"add past the maximum", 95, '+', 10.0f, 100},
      {"take past zero", 95, '-', 200.0f, 0},
      {"a half rounds down to even", 50, '+', 2.5f, 52},
      {"a half rounds up to even", 50, '+', 3.5f, 54},
      {"take 4", 50, '-', 4.0f, 46},
      {"set below zero", 50, '=', -3, 0},
      {"set above the maximum", 50, '=', 250, 100},
      {"set from decimal text", 50, '=', std::string(" 12.5 "), 12},
      {"add whole-number text", 50, '+', std::string("7"), 57},
      {"at the maximum, still a notice", 100, '+', 1.0f, 100},
  };
  CharacteristicUnit* u = Unit("health", 0, 100);
  Manage({u});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Writing the field directly raises no notice and leaves IntvalueLast alone, so what is
    // checked below comes from the one call under test.
    u->intvalue = row.start;
    lines().clear();
    if (row.op == '+') manager->AddData(u, row.value);
    if (row.op == '-') manager->LessData(u, row.value);
    if (row.op == '=') manager->SetData(u, row.value);
    EXPECT_EQ(u->intvalue, row.expected);
    // The last value is what the unit held before the change, even where the change has no effect,
    // as with 100 + 1 at a maximum of 100.
    EXPECT_EQ(u->IntvalueLast, row.start);
    const char* notice = row.op == '+' ? "add health" : row.op == '-' ? "less health" : "update health";
    EXPECT_EQ(lines(), Lines{notice});
  }
}

TEST_F(CharacteristicTest, ResetRestoresDefaultsAndKeepsTheLastValues) {
  CharacteristicUnit* u = Unit("health", 50, 100);
  Manage({u});
  // The unit has no bounds check or notice of its own to test here: the change shows up on the
  // events of the scene's manager.
  u->LessValue(4);
  EXPECT_EQ(u->intvalue, 46);
  EXPECT_EQ(u->IntvalueLast, 50);
  manager->ResetAllData();
  // Goes to 100 because Unit makes the default equal to the maximum.
  EXPECT_EQ(u->intvalue, 100);
  // Still the 50 from before LessValue. A reset that recorded its own change would leave 46 here.
  EXPECT_EQ(u->IntvalueLast, 50);
  EXPECT_EQ(lines(), Lines{"less health"});  // the reset itself raises nothing
}

TEST_F(CharacteristicTest, TextAndSwitchStatisticsOnlyCopyTheirLastValuesWhenAddedTo) {
  CharacteristicUnit* text = Unit("name", 0, 0, int(CharacteristicType::String));
  CharacteristicUnit* flag = Unit("flag", 0, 0, int(CharacteristicType::Boolean));
  Manage({text, flag});
  text->stringvalue = "甲";
  flag->boolvalue = true;
  // A value that differs from the current text, so that the copy made by AddValue can be seen.
  text->StringvalueLast = "old";
  text->AddValue(3);
  flag->LessValue(1);
  EXPECT_EQ(text->stringvalue, "甲");
  EXPECT_EQ(text->StringvalueLast, "甲");
  EXPECT_TRUE(flag->boolvalue);
  // The notices are raised although neither value changed.
  EXPECT_EQ(lines(), (Lines{"add name", "less flag"}));
  // Unlike adding, setting does convert: the number becomes the text "2.5", and the word for a
  // switch is read without regard to letter case.
  manager->SetData(text, 2.5f);
  manager->SetData(flag, std::string("FALSE"));
  EXPECT_EQ(text->stringvalue, "2.5");
  EXPECT_FALSE(flag->boolvalue);
}

TEST_F(CharacteristicTest, FloatStatisticsClampWithoutRounding) {
  CharacteristicUnit* f = Unit("temperature", 0, 0, int(CharacteristicType::Float));
  // Unit leaves the float fields unset, so the maximum has to be given here.
  f->floatvalueMax = 10;
  f->floatvalue = 9;
  Manage({f});
  f->AddValue(0.75f);
  EXPECT_FLOAT_EQ(f->floatvalue, 9.75f);
  // 9.75 + 5 would be 14.75 and is cut to 10, while the last value keeps the 9.75. Taking 20 from
  // 10 then stops at 0.
  f->AddValue(5);
  EXPECT_FLOAT_EQ(f->floatvalue, 10);
  EXPECT_FLOAT_EQ(f->FloatvalueLast, 9.75f);
  f->LessValue(20);
  EXPECT_FLOAT_EQ(f->floatvalue, 0);
}

TEST_F(CharacteristicTest, AUnitOutsideTheCollectionOrWithoutOneIsIgnoredSilently) {
  CharacteristicUnit* in = Unit("health", 50, 100);
  CharacteristicUnit* out = Unit("other", 50, 100);
  Manage({in});
  // The call on the unit goes through the scene's manager, which finds it missing from the
  // collection and does nothing.
  out->AddValue(5);
  manager->SetData(out, 1);
  manager->SetData(nullptr, 1);
  EXPECT_EQ(out->intvalue, 50);
  // Zero shows that the change is refused before the last value is recorded; a later refusal would
  // have left 50.
  EXPECT_EQ(out->IntvalueLast, 0);
  // With no collection there is nothing a unit could belong to, so even a unit that was accepted
  // before is now ignored.
  manager->currentCollection = nullptr;
  in->AddValue(5);
  EXPECT_EQ(in->intvalue, 50);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(CharacteristicManager::Collection(), nullptr);
}

TEST_F(CharacteristicTest, BadValuesAreRefusedWithALogLineAndNoNotice) {
  CharacteristicUnit* u = Unit("health", 50, 100);
  CharacteristicUnit* flag = Unit("flag", 0, 0, int(CharacteristicType::Boolean));
  Manage({u, flag});
  struct Row {
    const char* what;
    char op;
    CharacteristicUnit* unit;
    engine::Value value;
    const char* logged;
  };
  // Text must be a number as a whole, so "12abc" is refused and not read as 12. Text is converted
  // before its sign is checked, which is why "-5" is reported as negative. NaN needs its own
  // check, as NaN < 0 is false and would slip past a sign test.
  const Row rows[] = {
      {"a word as an amount", '+', u, std::string("lots"), "is not a number"},
      {"a word as a value", '=', u, std::string("12abc"), "cannot set"},
      {"a negative increase", '+', u, -5.0f, "negative amount"},
      {"a negative decrease", '-', u, std::string("-5"), "negative amount"},
      {"not a number", '-', u, std::numeric_limits<float>::quiet_NaN(), "is not a number"},
      {"a word as a switch", '=', flag, std::string("maybe"), "cannot set"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // One capture for each row, so a line logged by an earlier row cannot satisfy the check of a
    // later one.
    engine::LogCapture log;
    lines().clear();
    // A marker that no accepted change could leave, since the unit's value never goes below 0. If
    // it is still there, the refusal came before anything was written.
    u->IntvalueLast = -1;
    if (row.op == '+') manager->AddData(row.unit, row.value);
    if (row.op == '-') manager->LessData(row.unit, row.value);
    if (row.op == '=') manager->SetData(row.unit, row.value);
    EXPECT_EQ(u->intvalue, 50);
    EXPECT_EQ(u->IntvalueLast, -1);
    EXPECT_FALSE(flag->boolvalue);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(log.Contains(row.logged));
  }
}

TEST_F(CharacteristicTest, ConversionsSaturateAndReadDecimalsWhateverTheLocale) {
  EXPECT_EQ(RoundToInt32(1e12), INT_MAX);
  EXPECT_EQ(RoundToInt32(-1e12), INT_MIN);
  // Halves go to the even neighbour for negative numbers too, so -2.5 gives -2 and not -3.
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(ReadDecimal("1e2"), 100.0);
  EXPECT_EQ(ReadDecimal("+3"), 3.0);
  // The point is the only decimal mark. A comma is refused, not read as the end of a "1", so the
  // same content means the same on every machine.
  EXPECT_FALSE(ReadDecimal("1,5"));
  EXPECT_FALSE(ReadDecimal("inf"));
  EXPECT_FALSE(ReadDecimal(""));
  CharacteristicUnit* u = Unit("health", 50, 100);
  Manage({u});
  // The amount is far beyond what an int can hold. The result has to be the maximum of 100, so
  // neither the conversion nor the sum 50 + amount may wrap round to a negative number.
  manager->AddData(u, std::string("99999999999"));
  EXPECT_EQ(u->intvalue, 100);
}

TEST_F(CharacteristicTest, ConditionCallbacksCompareEachKindStrictly) {
  CharacteristicUnit* i = Unit("i", 5, 100);
  CharacteristicUnit* f = Unit("f", 0, 0, int(CharacteristicType::Float));
  CharacteristicUnit* s = Unit("s", 0, 0, int(CharacteristicType::String));
  CharacteristicUnit* b = Unit("b", 0, 0, int(CharacteristicType::Boolean));
  CharacteristicUnit* outside = Unit("outside", 1, 100);
  f->floatvalue = 2.5f;
  b->boolvalue = true;
  Manage({i, f, s, b});
  struct Row {
    CharacteristicUnit* unit;
    std::string text;  // for the text statistic
    float value;
    bool less, more;
  };
  // Equal values answer false to both questions. Empty text counts as 0, so it is less than 1 but
  // not less than 0. A true switch counts as 1: less than 5, more than 0.5. The outside unit holds
  // 1, yet is not reported as less than 5, because only members of the collection are compared.
  const Row rows[] = {
      {i, "", 5, false, false},       {i, "", 6, true, false},        {f, "", 2.5f, false, false},
      {f, "", 2, false, true},        {s, "", 0, false, false},       {s, "", 1, true, false},
      {s, "-1.5", -1, true, false},   {b, "", 5, true, false},        {b, "", 0.5f, false, true},
      {outside, "", 5, false, false}, {nullptr, "", 5, false, false},
  };
  for (const Row& row : rows) {
    // One row has no unit, so its name must not be read.
    SCOPED_TRACE((row.unit ? row.unit->name : "(none)") + " against " + std::to_string(row.value));
    s->stringvalue = row.text;
    EXPECT_EQ(collection->IsValueLess(row.unit, row.value), row.less);
    EXPECT_EQ(collection->IsValueMore(row.unit, row.value), row.more);
  }
}

TEST_F(CharacteristicTest, ATextThatIsNoNumberAnswersFalseBothWaysAndIsLogged) {
  CharacteristicUnit* s = Unit("s", 0, 0, int(CharacteristicType::String));
  Manage({s});
  s->stringvalue = "很多";
  engine::LogCapture log;
  // The limits are extreme so that a fallback number would show: if the text were taken as 0, both
  // 0 < 1e9 and 0 > -1e9 would be true.
  EXPECT_FALSE(collection->IsValueLess(s, 1e9f));
  EXPECT_FALSE(collection->IsValueMore(s, -1e9f));
  EXPECT_TRUE(log.Contains("is not a number"));
}

TEST_F(CharacteristicTest, DesignerBoundCallsChangeAndTestStatistics) {
  CharacteristicUnit* u = Unit("health", 50, 100);
  Manage({u});
  engine::Json j = engine::Json::parse(R"({"calls":[{"target":"c/health","method":"LessValue","args":[15]},
      {"target":"c/health","method":"AddValue","args":[2.5]}]})");
  engine::BoundEvent event;
  engine::Archive a = engine::Archive::Reader(j, nullptr, "test");
  a("calls", event);
  event.Invoke();
  // 50 - 15 is 35, and 2.5 is rounded to 2 before it is added, giving 37. Rounding the sum 37.5
  // instead would give 38.
  EXPECT_EQ(u->intvalue, 37);
  // The first argument is written as a path and has to arrive as the unit itself; the second is
  // the limit to compare with.
  Put("cond/low", R"({"type":"ConditionConfig","conditions":[{"type":0,
      "callback":{"target":"c/collection","method":"IsValueLess","args":["c/health",40]}}]})");
  ConditionConfig* low = engine::Assets::Get().Load<ConditionConfig>("cond/low");
  ASSERT_NE(low, nullptr);
  // 37 is less than 40. Adding 3 brings the unit to exactly 40, and as the comparison is strict
  // the condition then fails.
  EXPECT_TRUE(low->Result());
  u->AddValue(3);
  EXPECT_FALSE(low->Result());
}

TEST_F(CharacteristicTest, InstanceFindsTheScenesManagerOrMakesOneWithoutCollection) {
  CharacteristicManager* made = CharacteristicManager::Instance();
  EXPECT_EQ(made->object().name, "CharacteristicManager");
  EXPECT_EQ(made->currentCollection.get(), nullptr);
  // The second call finds the manager that the first one made, and does not add another.
  EXPECT_EQ(CharacteristicManager::Instance(), made);
  // Removes the made manager so that the one placed by Manage is the only candidate for the
  // lookup.
  world.Destroy(&made->object());
  CharacteristicUnit* u = Unit("health", 50, 100);
  Manage({u});
  EXPECT_EQ(CharacteristicManager::Instance(), manager);
  EXPECT_EQ(CharacteristicManager::Collection(), collection);
}

TEST_F(CharacteristicTest, ResetOnAwakeRestoresTheDefaultsOfTheSceneCollection) {
  CharacteristicUnit* u = Unit("health", 3, 100);
  Put("c/collection", R"({"type":"CharacteristicCollection","collection":["c/health"]})");
  // Manage is not used here, because the manager has to be built by the scene loader: both its
  // collection and resetOnAwake must be filled in before it wakes. The collection refers to the
  // unit by path and gets the object already held in u, which is why the change from 3 to 100 can
  // be read there.
  engine::Json scene = engine::Json::parse(R"({"objects":[{"id":1,"name":"State","components":[
      {"type":"CharacteristicManager","currentCollection":"c/collection","resetOnAwake":true}]}]})");
  engine::LoadSceneJson(world, "Game", scene, "scenes/Game.json");
  EXPECT_EQ(u->intvalue, 100);
}

TEST_F(CharacteristicTest, InitDataAppendsEvenADuplicateAndNotifies) {
  CharacteristicUnit* u = Unit("health", 3, 100);
  Manage({u});
  manager->InitData(u);
  // The unit was already in the collection, so it is now listed twice. Anything that walks the
  // list has to cope with a repeated unit.
  EXPECT_EQ(collection->collection.size(), 2u);
  EXPECT_EQ(lines(), Lines{"update health"});
  manager->ClearData();
  EXPECT_TRUE(collection->collection.empty());
}

// The controller over the four statistics, wired as a scene file would wire it.
struct CharacteristicControllerTest : CharacteristicTest {
  CharacteristicUnit* life = nullptr;
  CharacteristicUnit* health = nullptr;
  CharacteristicUnit* strength = nullptr;
  CharacteristicUnit* mind = nullptr;
  CharacteristicController* controller = nullptr;

  void SetUp() override {
    life = Unit("life", 100, 100);
    health = Unit("health", 100, 100);
    strength = Unit("strength", 100, 100);
    mind = Unit("mind", 100, 100);
    // The listeners are held back: Controller adds them after the controller has subscribed. A
    // test that reads lines has to call Controller first.
    Manage({life, health, strength, mind}, false);
  }
  // Each clean event notes "<name> clean".
  void Controller(const std::string& extra = "", const std::string& units = "") {
    // A given units text replaces all four references at once. A unit it leaves out is therefore
    // unset in the controller, though it still exists and is still in the collection.
    std::string wired =
        units.empty()
            ? R"("lifeUnit":"c/life","healthUnit":"c/health","strengthUnit":"c/strength","mindUnit":"c/mind")"
            : units;
    // Turns "Life" into the key "onLifeCleanEvent" with one call that notes "life clean". The
    // first letter is lowered by its distance from 'A', so the name must start with an ASCII
    // capital.
    auto clean = [](const std::string& n) {
      std::string note = n;
      note[0] = char(note[0] - 'A' + 'a');
      return "\"on" + n + "CleanEvent\":[{\"target\":\"trace\",\"method\":\"Note\",\"args\":[\"" + note +
             " clean\"]}]";
    };
    // The extra text goes straight after the last event, so it has to begin with its own comma, as
    // in ,"lessStrengthFrame":0.
    engine::Json scene = engine::Json::parse(R"({"objects":[{"id":1,"name":"Rules","components":[
        {"type":"CharacteristicController",)" +
                                             wired + "," + clean("Life") + "," + clean("Health") + "," +
                                             clean("Strength") + "," + clean("Mind") + extra + "}]}]}");
    engine::LoadSceneJson(world, "Game", scene, "scenes/Game.json");
    controller = world.FindFirst<CharacteristicController>();
    world.Step();  // Start subscribes
    Listen();      // after the cascade, as the change labels are
  }
  // Raises the same event that a playing story raises at each node, without needing a graph. One
  // call is one story step for the controller.
  void Step() { NarrativeManager::Instance()->OnNarrativeNodeChangeEvent.Invoke(nullptr); }
};

TEST_F(CharacteristicControllerTest, StrengthBelowSixtyPercentHurtsHealthAndAtZeroHurtsMind) {
  struct Row {
    int max, strengthAfter, healthLoss, mindLoss;
  };
  // With a maximum of 10, strength 6 costs nothing, 5 costs 2 health, and 0 costs 2 health and 5
  // mind. With a maximum of 100, strength 60 already costs 2 and 61 nothing. Exactly 60 percent
  // thus comes out differently for the two maxima, so changing how the limit is worked out can
  // move these edge rows.
  const Row rows[] = {{10, 6, 0, 0}, {10, 5, 2, 0}, {10, 0, 2, 5}, {100, 60, 2, 0}, {100, 61, 0, 0}};
  Controller();
  for (const Row& row : rows) {
    SCOPED_TRACE("strength " + std::to_string(row.strengthAfter) + " of " + std::to_string(row.max));
    strength->intvalueMax = row.max;
    // Starts one above the wanted value, because only a real decrease runs the cascade; writing
    // the field would not.
    strength->intvalue = row.strengthAfter + 1;
    health->intvalue = 50;
    // At 50 the losses cannot be cut off at 0, and mind drops to 45 at worst, too high to hurt
    // life.
    mind->intvalue = 50;
    strength->LessValue(1);
    EXPECT_EQ(strength->intvalue, row.strengthAfter);
    EXPECT_EQ(health->intvalue, 50 - row.healthLoss);
    EXPECT_EQ(mind->intvalue, 50 - row.mindLoss);
  }
}

TEST_F(CharacteristicControllerTest, ALowMindHurtsLife) {
  struct Row {
    int mindAfter, lifeLoss;
  };
  // The two losses do not add up: at 20 life loses 5, and at 0 it loses 10 in place of the 5, in a
  // single decrease.
  const Row rows[] = {{21, 0}, {20, 5}, {0, 10}};
  Controller();
  for (const Row& row : rows) {
    SCOPED_TRACE("mind " + std::to_string(row.mindAfter));
    mind->intvalue = row.mindAfter + 1;
    life->intvalue = 50;
    mind->LessValue(1);
    EXPECT_EQ(life->intvalue, 50 - row.lifeLoss);
  }
}

TEST_F(CharacteristicControllerTest, NestedDecreasesRunTheWholeCascadeBeforeTheOuterRunGoesOn) {
  Controller();
  // A later subscriber sees each decrease after the cascade's own nested runs.
  strength->intvalue = 50;
  // Health is empty already, so losing 2 more changes no number. The decrease still raises its
  // notice, and that starts a nested run.
  health->intvalue = 0;
  lines().clear();
  strength->LessValue(1);
  // Strength falls to 49 of 100 and takes 2 from health. The nested run for health notes the first
  // "health clean", and only then does the later listener write "less health". The outer run goes
  // on with its own clean check, and "less strength" comes last.
  EXPECT_EQ(lines(), (Lines{"health clean", "less health", "health clean", "less strength"}));
}

TEST_F(CharacteristicControllerTest, StrengthAtZeroCascadesThroughMindToLifeAndRaisesEveryCleanEvent) {
  Controller();
  // Each value equals the loss that will reach it: 1 from the call, then 2, 5 and 10 from the
  // cascade. All four therefore end at exactly 0.
  strength->intvalue = 1;
  health->intvalue = 2;
  mind->intvalue = 5;
  life->intvalue = 10;
  lines().clear();
  strength->LessValue(1);
  EXPECT_EQ(strength->intvalue, 0);
  EXPECT_EQ(health->intvalue, 0);
  EXPECT_EQ(mind->intvalue, 0);
  EXPECT_EQ(life->intvalue, 0);
  // Each run checks every statistic for zero, not just the one that changed, so the same clean
  // event is raised again and again. The losses do depend on the changed statistic: the nested run
  // for health sees strength at 0 but takes nothing from mind. Without that the losses would
  // repeat on every nested run.
  EXPECT_EQ(lines(), (Lines{// health -2: the nested run for health (strength is already 0)
                            "health clean", "strength clean", "less health",
                            // mind -5: its run takes life -10, whose run comes first
                            "life clean", "health clean", "strength clean", "mind clean", "less life",
                            "life clean", "health clean", "strength clean", "mind clean", "less mind",
                            // the outer run for strength
                            "life clean", "health clean", "strength clean", "mind clean", "less strength"}));
}

TEST_F(CharacteristicControllerTest, IncreasesAndSetsNeverRunTheCascade) {
  Controller();
  // Strength is far below 60 percent and health is empty, so a cascade run by mistake would add
  // "health clean" to the trace.
  strength->intvalue = 10;
  health->intvalue = 0;
  lines().clear();
  strength->AddValue(1);
  manager->SetData(strength, 5);
  EXPECT_EQ(health->intvalue, 0);
  EXPECT_EQ(lines(), (Lines{"add strength", "update strength"}));
}

// Uses the default periods, as Controller gets no extra text. Strength loses 1 at steps 10, 20, 30
// and 40 and ends at 96, too high for the cascade to add losses; health loses 1 at steps 20 and
// 40.
TEST_F(CharacteristicControllerTest,
       DecayOverFortyStoryStepsTakesStrengthFirstEveryTenthAndHealthEveryTwentieth) {
  Controller();
  Lines steps;
  // Records the step number as it stands when the notice is raised. Reading "10" and not "9" shows
  // that the step is counted before the decay is applied.
  manager->onValueLess.Add([&](CharacteristicUnit* u) {
    steps.push_back(std::to_string(controller->optionsCount()) + " " + u->name);
  });
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(strength->intvalue, 96);
  EXPECT_EQ(health->intvalue, 98);
  EXPECT_EQ(steps,
            (Lines{"10 strength", "20 strength", "20 health", "30 strength", "40 strength", "40 health"}));
}

TEST_F(CharacteristicControllerTest, ZeroPeriodsNeverFire) {
  // A period of 0 turns that decay off. The steps themselves are still counted, as the 50 below
  // shows.
  Controller(R"(,"lessStrengthFrame":0,"lessHealthFrame":0)");
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(controller->optionsCount(), 50);
  EXPECT_EQ(strength->intvalue, 100);
  EXPECT_EQ(health->intvalue, 100);
}

TEST_F(CharacteristicControllerTest, DecayWithTheCascadeOverAPlayedStory) {
  // A real story of 25 display nodes in a line; each "next" is one step.
  NarrativeGraph graph;
  graph.name = "steps";
  auto* start = graph.AddNode<VisualGraphStartNode>();
  graph.StartingNode = start;
  VisualGraphNode* previous = start;
  std::string previousPort = "Exit";
  for (int i = 0; i < 25; ++i) {
    auto* node = graph.AddNode<StoryDisplayNode>();
    node->AddPort("Exit", PortDirection::Output);
    // A node may come with the port already, so it is looked up first and added only if missing. A
    // second port of the same name would make the link ambiguous.
    VisualGraphPort* out = previous->FindPortByName(previousPort);
    if (!out) out = previous->AddPort(previousPort, PortDirection::Output);
    VisualGraphPort* in = node->FindPortByName("Input");
    if (!in) in = node->AddPort("Input", PortDirection::Input);
    // A link is stored at both ends: the output names the next node and its input port, and the
    // input names the previous node and its output port.
    VisualGraphPortConnection forward, back;
    forward.node_guid = node->internal_guid;
    forward.port_guid = in->guid;
    back.node_guid = previous->internal_guid;
    back.port_guid = out->guid;
    out->Connections.push_back(forward);
    in->Connections.push_back(back);
    previous = node;
  }
  strength->intvalueMax = 10;
  // With a maximum of 10, a drop to 6 costs nothing but each further drop costs 2 health, so this
  // start gives one free decay before the cascade joins in.
  strength->intvalue = 7;
  // Has to come before the story starts. The controller subscribes in its Start, and if it missed
  // the first node every later decay would fall one step late.
  Controller(R"(,"lessStrengthFrame":5,"lessHealthFrame":20)");
  NarrativeManager* player = NarrativeManager::Instance();
  player->SetNarrativeGraph(&graph);                             // step 1
  for (int i = 0; i < 24; ++i) player->SwitchNextDefaultNode();  // steps 2 to 25
  player->SwitchNextDefaultNode();  // the end of the story counts as a step too (26)
  EXPECT_EQ(controller->optionsCount(), 26);
  // Strength 7 -> 6 (step 5), 5 (10: health -2), 4 (15: -2), 3 (20: -2, then decay -1), 2 (25: -2).
  EXPECT_EQ(strength->intvalue, 2);
  // Four drops, to 5, 4, 3 and 2, cost 2 health each, which makes 8. Step 20 is the only multiple
  // of 20 up to 26 and costs 1 more, leaving 91.
  EXPECT_EQ(health->intvalue, 100 - 8 - 1);
}

TEST_F(CharacteristicControllerTest, UnsetUnitsAreLoggedOnceAndTheirRulesSkipped) {
  // Must exist before Controller runs, since the missing units are reported while the controller
  // starts.
  engine::LogCapture log;
  Controller("", R"("strengthUnit":"c/strength","healthUnit":"c/health")");
  EXPECT_TRUE(log.Contains("lifeUnit is not set"));
  EXPECT_TRUE(log.Contains("mindUnit is not set"));
  EXPECT_FALSE(log.Contains("healthUnit is not set"));
  strength->intvalueMax = 10;
  strength->intvalue = 1;
  health->intvalue = 1;
  lines().clear();
  strength->LessValue(1);  // would hurt mind, which is unset
  // Health had 1 and loses 2, so it stops at 0. The other rules go on working although two units
  // are missing.
  EXPECT_EQ(health->intvalue, 0);
  EXPECT_EQ(mind->intvalue, 100);
  // No "life clean" or "mind clean" appears: an unset unit is passed over in the zero check and
  // not taken as empty.
  EXPECT_EQ(lines(), (Lines{"health clean", "strength clean", "less health", "health clean", "strength clean",
                            "less strength"}));
}

}  // namespace
