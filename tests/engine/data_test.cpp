// Content: scene files, templates, assets, references, designer-bound calls, and their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/check.h"
#include "engine/data/content.h"
#include "engine/data/json_reader.h"
#include "engine/data/scene_file.h"
#include "engine/events/bound.h"
#include "engine/register.h"

using namespace engine;

namespace {

// An asset whose `power` and `spare` go through `Reflect` while `switched` does not, so content
// can set the first two and the third shows what happens to run-time state. `Switch` gives bound
// events a method to call, and `Bright` gives bound predicates one that returns a bool.
class Lamp : public Asset {
  ENGINE_TYPE(Lamp, Asset)
 public:
  int power = 1;
  Ref<Lamp> spare;
  int switched = 0;
  void Reflect(Archive& a) override {
    Asset::Reflect(a);
    a("power", power);
    a("spare", spare);
  }
  void Switch(int times) { switched += times; }
  // The comparison is strict: a lamp of power 7 is bright above 5, but not above 7.
  bool Bright(int above) const { return power > above; }
};

// A plain record, not a registered type: its `Reflect` is not virtual and it has no base class. It
// is read both as an element of `Holder::points` and on its own through `FromJsonText` and
// `ToJsonText`; the order of the calls in `Reflect` is the member order in the written text.
struct Point {
  std::string label;
  // A member absent from the JSON leaves its initializer in place, so 0.5 is the value to expect
  // wherever a record says nothing about weight.
  float weight = 0.5f;
  std::vector<int> marks;
  DateTime when{2026, 12, 27, 9, 5, 0};
  void Reflect(Archive& a) {
    a("label", label);
    a("weight", weight);
    a("marks", marks);
    a("when", when);
  }
};

// The component that scene content is read into. It has one field for each kind of value a
// designer can set: numbers, text, a vector, references to an object, a component and an asset, a
// list of records, a bound event and a bound predicate.
class Holder : public Behaviour {
  ENGINE_TYPE(Holder, Behaviour)
 public:
  int count = 0;
  std::string text;
  glm::vec3 offset{0};
  Ref<Object> other;
  Ref<Holder> peer;
  Ref<Lamp> lamp;
  std::vector<Point> points;
  BoundEvent onUse;
  BoundPredicate check;
  // Left out of `Reflect` and written only by `Awake`, so an empty string means that the hook has
  // not run on this instance.
  std::string awakeSaw;
  // Shared by every `Holder` in the process and never reset by the fixture, so code that reads it
  // has to set it to 0 first.
  static inline int awakened = 0;
  void Reflect(Archive& a) override {
    a("count", count);
    a("text", text);
    a("offset", offset);
    a("other", other);
    a("peer", peer);
    a("lamp", lamp);
    a("points", points);
    a("onUse", onUse);
    a("check", check);
  }
  // Takes a snapshot of `count` and the object's name at the moment the hook runs. If fields were
  // filled in or the object renamed after the hook, the snapshot would still show the old values.
  void Awake() override {
    ++awakened;
    awakeSaw = "count=" + std::to_string(count) + " name=" + object().name;
  }
  void Add(int n) { count += n; }
  void Say(std::string s) { text += s; }
  // Overloads with two and three numbers; the shorter one also sets z to 0, so it clears a z left
  // by an earlier call.
  void Move(float x, float y) { offset = {x, y, 0}; }
  void Move(float x, float y, float z) { offset = {x, y, z}; }
  void Reset() { offset = glm::vec3(0); }
};

// Gives each case a fresh `World` and a content folder on disk. The type registry and
// `Assets::Get()` are shared by the whole process, so what a case registers there outlives it.
struct DataTest : ::testing::Test {
  World world;
  std::filesystem::path dir;
  // Runs before every case and so repeats the same registrations. `Move` is not registered here;
  // the overload case does that itself.
  void SetUp() override {
    RegisterEngineTypes();
    Types::Register<Lamp>();
    Types::Register<Holder>();
    Types::Method<Holder>("Add", &Holder::Add);
    Types::Method<Holder>("Say", &Holder::Say);
    Types::Method<Lamp>("Switch", &Lamp::Switch);
    Types::Method<Lamp>("Bright", &Lamp::Bright);
    // The process id keeps test processes running side by side out of each other's files. Cases
    // within one process reuse the same folder name, which is why `TearDown` has to delete the
    // folder.
    dir = std::filesystem::temp_directory_path() / ("data_test_" + std::to_string(::getpid()));
    // An `ofstream` does not create missing folders, so both must exist before `Write` is used.
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "lamps");
    Assets::Get().SetSource(std::make_shared<FolderSource>(dir));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that is destroyed at the end of the statement, so the text is
  // flushed and the file closed before a following load opens it. Writing the same name again
  // replaces the old text.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // Returns the message of the `ContentError`, or an empty string if the scene loaded, in which
  // case its objects stay in `world`. An exception of another type is not caught and fails the
  // case.
  std::string LoadError(const std::string& scene) {
    try {
      LoadSceneFile(world, scene);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
};

// Object 1 refers to object 2, which stands later in the file, and the two lamps refer to each
// other. References therefore cannot be settled while reading straight through; they must still be
// in place by the time the load returns.
TEST_F(DataTest, SceneFileLoadsFieldsAndReferencesBeforeAwake) {
  Write("lamps/desk.json", R"({"type":"Lamp","power":7,"spare":"lamps/spare"})");
  Write("lamps/spare.json", R"({"type":"Lamp","power":2,"spare":"lamps/desk"})");
  Write("scenes/Room.json", R"({"objects":[
    {"id":1,"name":"A","position":[1,2,3],"components":[{"type":"Holder","count":3,"text":"中文","offset":[0.5,0,0],
      "other":{"object":2},"peer":{"object":2},"lamp":"lamps/desk",
      "points":[{"label":"p","marks":[1,2]}],
      "onUse":[{"target":{"object":2,"component":"Holder"},"method":"Add","args":[4]},
               {"target":"lamps/desk","method":"Switch","args":[2]}],
      "check":{"target":"lamps/desk","method":"Bright","args":[5]}}]},
    {"id":2,"name":"B","active":false,"components":[{"type":"Holder"}]}]})");
  Scene& s = LoadSceneFile(world, "Room");
  // An assertion rather than an expectation, because the lines below index both roots.
  ASSERT_EQ(s.roots().size(), 2u);
  Holder* a = s.roots()[0]->GetComponent<Holder>();
  Holder* b = s.roots()[1]->GetComponent<Holder>();
  // The snapshot shows 3 and not the initializer 0, so the fields were read before the hook ran.
  EXPECT_EQ(a->awakeSaw, "count=3 name=A");
  EXPECT_EQ(a->text, "中文");
  EXPECT_FLOAT_EQ(a->offset.x, 0.5f);
  EXPECT_FLOAT_EQ(s.roots()[0]->transform().position().y, 2.0f);
  EXPECT_EQ(a->other.get(), s.roots()[1].get());
  // The JSON gives only the object's id for `peer`; the field's type, `Ref<Holder>`, is enough to
  // pick the component on it.
  EXPECT_EQ(a->peer.get(), b);
  ASSERT_TRUE(a->lamp);
  EXPECT_EQ(a->lamp->power, 7);
  EXPECT_EQ(a->lamp->spare->spare.get(), a->lamp.get());  // assets that refer to each other
  EXPECT_EQ(a->points[0].label, "p");
  EXPECT_FLOAT_EQ(a->points[0].weight, 0.5f);  // absent member keeps its default
  EXPECT_EQ(b->awakeSaw, "");                  // inactive object: not awake yet
  // One invocation runs both calls in the list: `Add(4)` takes B's count from 0 to 4, although B
  // is inactive, and `Switch(2)` reaches the desk lamp.
  a->onUse.Invoke();
  EXPECT_EQ(b->count, 4);
  EXPECT_EQ(a->lamp->switched, 2);
  EXPECT_TRUE(a->check.Invoke());
}

TEST_F(DataTest, BadContentNamesFileObjectAndField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each entry goes wrong in one place, and `expected` is only a part of the message. The file
  // name is left out because the loop looks for it separately.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
       "object 'A', field 'components': unknown component type 'Nope'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","count":"three"}]}]})",
       "object 'A', component Holder, field 'count': expected a whole number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","other":{"object":9}}]}]})",
       "field 'other': no object with id 9"},
      {R"({"objects":[{"id":1,"name":"A"},{"id":1,"name":"B"}]})",
       "object 'B' (id 1), field 'id': the id 1 is used twice"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","lamp":"lamps/none"}]}]})",
       "field 'lamp': lamps/none: no such asset"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","onUse":[{"target":{"object":1},"method":"Fly"}]}]}]})",
       "field 'onUse[0].target': no object with id 1"},
      {R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder","onUse":[{"target":{"object":1},"method":"Fly"}]}]}]})",
       "object 'A' has no method 'Fly'"},
      {R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder","onUse":[{"target":{"object":1},"method":"Add","args":["x"]}]}]}]})",
       "field 'onUse[0].args[0]': expected a whole number"},
      {R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder","check":{"target":{"object":1},"method":"Add","args":[1]}}]}]})",
       "'Add' does not answer true or false"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","points":[{"label":3}]}]}]})",
       "points[0], field 'label': expected a text"},
      {R"({"objects": [1, 2)", "malformed JSON"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","cont":3}]}]})",
       "object 'A', component Holder, field 'cont': not a member of Holder (did you mean 'count'?)"},
      {R"({"objects":[{"name":"A","positon":[1,2,3]}]})",
       "object 'A', field 'positon': not a member of an object (did you mean 'position'?)"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","points":[{"lable":"p"}]}]}]})",
       "points[0], field 'lable': unknown member (did you mean 'label'?)"},
      {R"({"objects":[{"id":2,"name":"A","components":[{"type":"Holder","peer":{"object":2,"componnt":"Holder"}}]}]})",
       "field 'peer': a reference has no member 'componnt'"},
      {R"({"objects":[{"id":2,"name":"A","components":[{"type":"Holder","peer":{"object":2,"component":"Holder","index":"1"}}]}]})",
       "field 'peer.index': expected a whole number"},
      {R"({"objects":[{"id":2,"name":"A","components":[{"type":"Holder","peer":{"object":2,"component":"Holder","index":-1}}]}]})",
       "field 'peer.index': a component index counts from 0"},
      {R"({"objects":[{"id":3000000000,"name":"A"}]})", "field 'id': 3000000000 is out of range"},
      {R"({"objects":[],"x":1})", "a scene file has no member 'x'"},
      {R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder","onUse":[{"target":{"object":1},"method":"Add","arg":[1]}]}]}]})",
       "field 'onUse[0]': a call has no member 'arg'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","offset":[0,1e39,0]}]}]})",
       "field 'offset[1]': 1e+39 is out of range for this field"},
      {R"({"objects":[{"name":"A","components":[{"type":"Holder","lamp":"lamps/typo"}]}]})",
       "field 'lamp': lamps/typo.json, field 'powr': not a member of Lamp (did you mean 'power'?)"},
  };
  // Only the last entry refers to this lamp, and it must be on disk before the loop. The other
  // lamp named in the table, `lamps/none`, is never written, since its absence is the error
  // wanted.
  Write("lamps/typo.json", R"({"type":"Lamp","powr":7})");
  for (const Case& c : cases) {
    // All entries share one file name and one world. Each pass overwrites the text, and each load
    // has to undo its own partial work, or its leftovers would show up in the checks after the
    // loop.
    Write("scenes/Bad.json", c.json);
    std::string error = LoadError("Bad");
    // Holds even for the entry whose mistake is inside a lamp file: the message names the scene as
    // well as the asset it led to.
    EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
  EXPECT_EQ(world.objectCount(), 0u);  // a failed load leaves nothing behind
  EXPECT_EQ(world.FindScene("Bad"), nullptr);
  EXPECT_NE(LoadError("Missing").find("no such scene"), std::string::npos);
  // Refused as a name, with a different message from the one for a scene that does not exist.
  EXPECT_NE(LoadError("../etc").find("not a scene name"), std::string::npos);
}

// Counterpart to the `cont` entry above, where a near miss earns a suggestion: `zebra` resembles
// no field of `Holder`, so the message must stop after the refusal.
TEST_F(DataTest, ANameFarFromEveryFieldIsRefusedWithoutAGuess) {
  Write("scenes/Bad.json", R"({"objects":[{"name":"A","components":[{"type":"Holder","zebra":1}]}]})");
  std::string error = LoadError("Bad");
  EXPECT_NE(error.find("field 'zebra': not a member of Holder"), std::string::npos) << error;
  // Equality with `npos` is meant here: the hint has to be absent.
  EXPECT_EQ(error.find("did you mean"), std::string::npos) << error;
}

// 4294967296 is 2 to the power 32. Narrowed to a 32-bit int it would turn into 0 and bind without
// complaint, so the range has to be checked on the number as written.
TEST_F(DataTest, BoundCallArgumentsAreRangeChecked) {
  Write("scenes/Bad.json", R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder",
    "onUse":[{"target":{"object":1},"method":"Add","args":[4294967296]}]}]}]})");
  std::string error = LoadError("Bad");
  EXPECT_NE(error.find("field 'onUse[0].args[0]': 4294967296 is out of range"), std::string::npos) << error;
}

TEST_F(DataTest, AnOverloadedNameIsBoundByItsArgumentCount) {
  // `&Holder::Move` alone is ambiguous because the class has two of them; the cast selects the one
  // to register.
  Types::Method<Holder>("Move", static_cast<void (Holder::*)(float, float)>(&Holder::Move));
  Types::Method<Holder>("Move", static_cast<void (Holder::*)(float, float, float)>(&Holder::Move));
  // A later registration with as many parameters as one already there replaces it.
  Types::Method<Holder>("Move", &Holder::Reset);
  Types::Method<Holder>("Move", static_cast<void (Holder::*)(float, float)>(&Holder::Move));
  const MethodInfo* move = Holder::StaticType().FindMethod("Move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->overloads.size(), 2u);
  // The three calls use one name with three, zero and two arguments. The call without arguments
  // ends up in `Reset`, which was registered under the name `Move`.
  Write("scenes/Moves.json", R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder",
    "onUse":[{"target":{"object":1},"method":"Move","args":[1,2,3]},
             {"target":{"object":1},"method":"Move","args":[]},
             {"target":{"object":1},"method":"Move","args":[4,5]}]}]}]})");
  ASSERT_EQ(LoadError("Moves"), "");
  Holder* h = world.FindFirst<Holder>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->onUse.calls.size(), 3u);
  // The calls are invoked one at a time, since each overwrites `offset` and running the whole
  // event would show only the last result: first (1, 2, 3), then zero, then (4, 5, 0).
  h->onUse.calls[0].Invoke();
  EXPECT_EQ(h->offset, glm::vec3(1, 2, 3));
  h->onUse.calls[1].Invoke();
  EXPECT_EQ(h->offset, glm::vec3(0));
  h->onUse.calls[2].Invoke();
  EXPECT_EQ(h->offset, glm::vec3(4, 5, 0));

  Write("scenes/BadMove.json", R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder",
    "onUse":[{"target":{"object":1},"method":"Move","args":[1]}]}]}]})");
  // With one argument nothing matches, and the message lists the counts that would have been
  // accepted.
  std::string error = LoadError("BadMove");
  EXPECT_NE(error.find("'Move' takes 0, 2 or 3 argument(s), 1 given"), std::string::npos) << error;
}

// Mixes two correct files with three faulty ones, a scene, a lamp and a template, so that one pass
// has to carry on after an error and report each kind of file.
TEST_F(DataTest, AContentCheckReadsEveryFileRunsNoHookAndCollectsEveryError) {
  Write(
      "scenes/Good.json",
      R"({"objects":[{"id":1,"name":"A","components":[{"type":"Holder","count":2,"lamp":"lamps/desk"}]}]})");
  Write("scenes/Typo.json", R"({"objects":[{"name":"B","components":[{"type":"Holder","cout":2}]}]})");
  Write("lamps/desk.json", R"({"type":"Lamp","power":7})");
  Write("lamps/broken.json", R"({"type":"Lamp","power":1.5})");
  Write(
      "lamps/t.json",
      R"({"type":"Template","object":{"name":"Box","components":[{"type":"Holder","other":{"object":4}}]}})");
  // Earlier cases in the same process may have woken holders, so the count starts again from 0
  // here.
  Holder::awakened = 0;
  std::vector<std::string> errors = CheckContent(std::make_shared<FolderSource>(dir));
  std::string all;
  // Joined into one text so that the searches below do not depend on the order in which files are
  // visited.
  for (const std::string& e : errors) all += e + "\n";
  ASSERT_EQ(errors.size(), 3u) << all;
  EXPECT_NE(all.find("scenes/Typo.json: object 'B', component Holder, field 'cout'"), std::string::npos)
      << all;
  EXPECT_NE(all.find("lamps/broken.json, field 'power': expected a whole number, not 1.5"), std::string::npos)
      << all;
  EXPECT_NE(all.find("lamps/t.json: object 'Box', component Holder, field 'other': no object with id 4"),
            std::string::npos)
      << all;
  EXPECT_EQ(Holder::awakened, 0);  // read, never started
  // The fixture's world stays empty although `Good.json` is a valid scene with an object in it.
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_FALSE(Assets::Get().IsLoaded("lamps/desk"));  // the check's own world kept its loads
}

// Columns count characters, not bytes. In the second text the stray `x` is the 15th character of
// its line; the four Chinese characters before it take three bytes each in UTF-8, so a byte count
// would say 23. When text ends too early the column is one past the end: 12 after eleven
// characters, and 1 for an empty text.
TEST(ParseJson, MalformedTextNamesLineAndColumnInCharacters) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"a\": oops}", "f.json: malformed JSON at line 1, column 7: "},
      {"{\n  \"名字\": \"雨夜\", x\n}", "f.json: malformed JSON at line 2, column 15: "},
      {"{\"a\": [1, 2", "f.json: malformed JSON at line 1, column 12: "},
      {"", "f.json: malformed JSON at line 1, column 1: "},
  };
  for (const Case& c : cases) {
    try {
      ParseJson(c.text, "f.json");
      // Without this, a text that parsed by mistake would pass unnoticed, because the expectation
      // sits in the handler.
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// A very deep tree can exhaust the stack of recursive code, so the depth has to be refused before
// anything is built from the text.
TEST(ParseJson, NestingIsBoundedBeforeTheTreeIsBuilt) {
  auto nested = [](int depth, char open, char close) {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
  };
  // The limit itself is still allowed; only one level more is refused.
  EXPECT_NO_THROW(ParseJson(nested(kMaxJsonDepth, '[', ']'), "f.json"));
  // Brackets inside texts are not nesting.
  EXPECT_NO_THROW(ParseJson("[\"" + std::string(1000, '[') + "\\\"\"]", "f.json"));
  // All three fail at the 257th bracket, whatever follows it. The last text is never closed, yet
  // it must be reported as too deep and not as cut short, which shows that the depth check comes
  // first.
  for (const std::string& text :
       {nested(kMaxJsonDepth + 1, '[', ']'), nested(100000, '[', ']'), std::string(50000, '[')}) {
    try {
      ParseJson(text, "deep.json");
      ADD_FAILURE() << "parsed " << text.size() << " bytes";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("deep.json: nesting deeper than 256 levels at line 1, column 257"),
                std::string::npos)
          << e.what();
    }
  }
}

// The quick reader must build the very tree the library builds, kinds of numbers included, or leave the text
// to the library.
void ExpectSameTree(std::string_view text) {
  // Whole content files pass through here, so the trace shows only the first 200 bytes.
  SCOPED_TRACE(std::string(text.substr(0, 200)));
  Json library = Json::parse(text);
  std::optional<Json> quick = ReadJsonQuickly(text);
  // Leaves the helper at once if there is no value, before the next line dereferences it.
  ASSERT_TRUE(quick.has_value());
  EXPECT_EQ(*quick, library);
  // The library's equality treats numbers of different kinds as equal, so 1 and 1.0 compare the
  // same; their dumps differ and reveal the mix-up.
  EXPECT_EQ(quick->dump(), library.dump());
  EXPECT_EQ(quick->type(), library.type());
}

TEST(ReadJsonQuickly, BuildsTheLibrarysTree) {
  const char* cases[] = {
      R"({"a":1,"b":-1,"c":1.5,"d":-0,"e":-0.0,"f":1e2,"g":1E+2,"h":2.5e-3,"i":0})",
      R"([18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809,1e308])",
      R"({"z":1,"a":2,"z":3})",  // a repeated member: first place, last value
      R"(["\"\\\/\b\f\n\r\t","\u0041\u00e9\u4e2d\ud83d\ude00","\u0000x","字\u5b57",""])",
      " \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ true , false , null ] } \n",
      R"([[[[]]],{"":{"":""}}])",
      "\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\x7f\"",
      "3",
      "null",
  };
  for (const char* c : cases) ExpectSameTree(c);
  // Every kind of number, where a kind is easily missed: unsigned, signed and float members in one list.
  for (const auto& [text, type] : std::vector<std::pair<const char*, Json::value_t>>{
           {"0", Json::value_t::number_unsigned},
           {"-0", Json::value_t::number_integer},
           {"-5", Json::value_t::number_integer},
           {"5.0", Json::value_t::number_float},
           {"18446744073709551616", Json::value_t::number_float}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadJsonQuickly(text)->type(), type);
  }
}

// Returning nothing is the reader's way of passing a text on, not a verdict that it is wrong. Most
// entries are broken JSON, but the library still reads a few of them, as the last lines show.
TEST(ReadJsonQuickly, LeavesToTheLibraryWhatItDoesNotReadPlainly) {
  // Covers texts that stop early, numbers JSON does not allow such as `01` and `1.`, bad escapes,
  // bytes that are not valid UTF-8, surrogate escapes without their partner, and numbers beyond
  // the range of a double.
  const char* cases[] = {
      "",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "01",
      "1.",
      ".5",
      "-",
      "1e",
      "+1",
      "tru",
      "nul",
      "[1] x",
      "\"a",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\x01\"",
      "\"\xc0\x80\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe4\xb8\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "1e400",
      "1e-400",
      "\xef\xbb\xbf{}",
      "{\"a\" 1}",
      "[1 2]",
      "{1:2}",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(ReadJsonQuickly(c).has_value());
  }
  // What the library then does with them stays as it was: a byte order mark reads, an underflow is zero.
  EXPECT_EQ(ParseJson("\xef\xbb\xbf{\"a\":1}", "f.json"), Json::parse("{\"a\":1}"));
  EXPECT_EQ(ParseJson("1e-400", "f.json"), Json::parse("1e-400"));
}

TEST(ReadJsonQuickly, ReadsEveryShippedContentFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test_paths::Content())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Binary mode hands over the bytes as stored, with no translation of line endings on any
    // platform.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().string());
    ExpectSameTree(text);
    ++files;
  }
  // Guards against a pass in which the folder held few files or none and the loop compared next to
  // nothing.
  EXPECT_GT(files, 50);
}

TEST(ReadJsonQuickly, AgreesWithTheLibraryOnDamagedText) {
  // Small damage to a text of every kind of value: wherever the library reads it, the reader builds the same
  // tree or leaves it; wherever the library refuses it, the reader takes nothing.
  const std::string base =
      R"({"type":"X","n":[0,-12,3.25e-2,18446744073709551615],"s":"a\"b\\c\u00e9\ud83d\ude00字",)"
      R"("o":{"t":true,"f":false,"z":null,"e":{},"a":[]}})";
  // Chosen to hit the grammar where it is sensitive: quotes, brackets, separators, parts of
  // numbers and literals, a control character, and bytes that start, continue or break a UTF-8
  // sequence.
  const char pieces[] = {'"',    '\\',   '{',    '}',    '[',    ']',    ',',    ':',   '-',
                         '0',    '9',    'e',    '.',    'u',    ' ',    '\n',   't',   'n',
                         '\x01', '\x7f', '\xc3', '\xa9', '\xe5', '\xed', '\xf4', '\xff'};
  // The fixed start value makes every run produce the same 4000 texts, so a failure can be
  // repeated.
  unsigned seed = 5;
  auto next = [&seed](unsigned n) {
    // Unsigned arithmetic wraps by definition, which this generator relies on. The higher bits are
    // used because the low ones repeat in short cycles. From seed 5 the first step gives
    // 1222621274, shifted 18655, and modulo 3 that is 1, so the first round makes two edits.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int read = 0, refused = 0, quickly = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = base;
    for (unsigned edits = 1 + next(3); edits > 0; --edits) {
      // The size is read again for each edit because inserting and erasing change it. At most
      // three characters can be erased from the much longer base, so the modulus never reaches 0.
      size_t at = next(unsigned(text.size()));
      char c = pieces[next(sizeof pieces)];
      // Replaces a byte, inserts one, or erases one; erasing ignores the drawn `c`. The edits work
      // on bytes, so they can also split a multi-byte character.
      switch (next(3)) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(text.begin() + ptrdiff_t(at), c);
          break;
        case 2:
          text.erase(at, 1);
          break;
      }
    }
    SCOPED_TRACE(text);
    // Called before the library and outside the `try`, so an exception from the reader itself is
    // not counted as a refusal by the library.
    std::optional<Json> quick = ReadJsonQuickly(text);
    try {
      Json library = Json::parse(text);
      ++read;
      if (quick) {
        ++quickly;
        ASSERT_EQ(*quick, library);
        ASSERT_EQ(quick->dump(), library.dump());
      } else {
        // Only a number past a double's range is left to the library (it reads an underflow as zero).
        auto hugeExponent = [](const std::string& t) {
          auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
          for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != 'e' && t[i] != 'E') continue;
            // Steps over the `e` and, if present, one sign. For `3.25e-2` this puts `j` on the
            // `2`, and the loop below counts one digit; for the `e` in `true` it counts none.
            size_t j = i + 1 + (i + 1 < t.size() && (t[i + 1] == '-' || t[i + 1] == '+'));
            size_t digits = 0;
            while (digit(j)) ++j, ++digits;
            if (digits >= 4) return true;
          }
          return false;
        };
        ASSERT_TRUE(hugeExponent(text)) << "the reader left a plain text to the library";
      }
    } catch (const Json::exception&) {
      ++refused;
      // The stricter direction: a text the library refuses must never come back from the reader as
      // a tree.
      ASSERT_FALSE(quick.has_value());
    }
  }
  EXPECT_GT(read, 100);  // the damage leaves enough readable texts to compare
  EXPECT_GT(refused, 1000);
  // The reader may decline a text, so one that declined too often could still pass the
  // comparisons. It has to take more than nine tenths of what the library reads.
  EXPECT_GT(quickly, read * 9 / 10);
}

// The gap at 2 matters: a check that only compared with the lowest and highest value would let 2
// through.
enum class Facing { North = 0, East = 1, West = 3 };
ENGINE_ENUM_VALUES(Facing, North, East, West)

struct Ranges {
  // The fields differ in width, sign or kind, so each has limits of its own for the table below to
  // probe.
  int i = 0;
  unsigned u = 0;
  uint8_t b = 0;
  int64_t l = 0;
  uint64_t ul = 0;
  float f = 0;
  double d = 0;
  Facing facing = Facing::North;
  void Reflect(Archive& a) {
    a("i", i);
    a("u", u);
    a("b", b);
    a("l", l);
    a("ul", ul);
    a("f", f);
    a("d", d);
    a("facing", facing);
  }
};

TEST(NumberRanges, EachFieldTakesOnlyWhatItsTypeHolds) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: reads
  };
  // Integer fields accept a float without a fraction, such as 4.0, but not 2.5. Some entries would
  // turn into valid values if they were narrowed before the check: 4294967296 would become 0,
  // which is `North`, and 18446744073709551615 would become -1 in a signed 64-bit field.
  const Case cases[] = {
      {R"({"i":2147483647,"u":4294967295,"b":255})", nullptr},
      {R"({"i":-2147483648,"l":-9223372036854775808,"ul":18446744073709551615})", nullptr},
      {R"({"i":4.0,"b":0.0,"f":3.4e38,"d":1e300})", nullptr},
      {R"({"i":3000000000})",
       "field 'i': 3000000000 is out of range for this field (-2147483648 to 2147483647)"},
      {R"({"i":-2147483649})", "field 'i': -2147483649 is out of range"},
      {R"({"i":1e300})", "field 'i': 1e+300 is out of range"},
      {R"({"i":2.5})", "field 'i': expected a whole number, not 2.5"},
      {R"({"i":"7"})", "field 'i': expected a whole number"},
      {R"({"u":-1})", "field 'u': -1 is out of range for this field (0 to 4294967295)"},
      {R"({"b":256})", "field 'b': 256 is out of range for this field (0 to 255)"},
      {R"({"l":9.3e18})", "field 'l': 9.3e+18 is out of range"},
      {R"({"l":18446744073709551615})", "field 'l': 18446744073709551615 is out of range"},
      {R"({"ul":-1.0})", "field 'ul': -1.0 is out of range"},
      {R"({"f":1e39})", "field 'f': 1e+39 is out of range for this field"},
      {R"({"d":1e400})", "r.json: malformed JSON: number overflow parsing '1e400'"},
      {R"({"facing":3})", nullptr},
      {R"({"facing":2})", "field 'facing': 2 is not a value of this enumeration (0, 1, 3)"},
      {R"({"facing":7})", "field 'facing': 7 is not a value"},
      {R"({"facing":4294967296})", "field 'facing': 4294967296 is not a value"},
      {R"({"facing":"West"})", "field 'facing': expected the number of an enumeration value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      (void)FromJsonText<Ranges>(c.json, "r.json", true);
      EXPECT_EQ(c.error, nullptr) << "read without an error";
    } catch (const ContentError& e) {
      // Has to stop here when no error was expected, because the next statement builds a string
      // from `c.error`, which must not be null.
      ASSERT_NE(c.error, nullptr) << e.what();
      // Messages about a field follow `r.json, `, which is added here to keep the table short. The
      // overflow entry is refused while parsing, has no field, and already spells out its whole
      // beginning.
      std::string wanted =
          std::string(c.error).starts_with("r.json") ? c.error : std::string("r.json, ") + c.error;
      EXPECT_NE(std::string(e.what()).find(wanted), std::string::npos) << e.what();
    }
  }
  // `i` appears twice and the last value counts, so it ends as 4. The value of `ul` would not
  // survive a detour through a double, which rounds it up to 2 to the power 64.
  Ranges top = FromJsonText<Ranges>(R"({"i":-2147483648,"ul":18446744073709551615,"i":4.0,"facing":3})");
  EXPECT_EQ(top.i, 4);
  EXPECT_EQ(top.ul, UINT64_MAX);
  EXPECT_EQ(top.facing, Facing::West);
}

// The third argument of `FromJsonText` decides: with `true` an undeclared member is an error, and
// without it the member is passed over.
TEST(RecordText, SavedRecordsPassOverUndeclaredMembersAndContentRefusesThem) {
  // Saves stay readable when a later build wrote a member this one does not know.
  Point p = FromJsonText<Point>(R"({"label":"x","extra":1})");
  EXPECT_EQ(p.label, "x");
  EXPECT_THROW(FromJsonText<Point>(R"({"label":"x","extra":1})", "p.json", true), ContentError);
  // Ranges hold for saves too.
  EXPECT_THROW(FromJsonText<Point>(R"({"marks":[3000000000]})"), ContentError);
}

TEST_F(DataTest, TemplatesAndCopiesGetCloneNamesAndInnerReferences) {
  Write(
      "lamps/t.json",
      R"({"type":"Template","object":{"id":1,"name":"Box","components":[{"type":"Holder","count":2,"other":{"object":2}}],
    "children":[{"id":2,"name":"Lid"}]}})");
  auto* t = Assets::Get().Load<Template>("lamps/t");
  ASSERT_TRUE(t);
  Object* parent = world.CreateObject("parent");
  Object* box = Instantiate(*t, &parent->transform());
  EXPECT_EQ(box->name, "Box(Clone)");
  EXPECT_EQ(box->parent(), parent);
  Holder* h = box->GetComponent<Holder>();
  // The hook already saw the name with its suffix, so renaming comes before `Awake`, as does
  // filling in `count`.
  EXPECT_EQ(h->awakeSaw, "count=2 name=Box(Clone)");
  // Ids inside a template are local to it: object 2 is the child `Lid` created by this very
  // instantiation.
  EXPECT_EQ(h->other->name, "Lid");
  EXPECT_EQ(h->other->parent(), box);

  // Changed after the instantiation so that the copy below can be told apart from one made from
  // the template, which would have 2.
  h->count = 9;
  Object* copy = Instantiate(*box);
  Holder* hc = copy->GetComponent<Holder>();
  // The suffix is added to the current name, so a copy of a copy carries it twice.
  EXPECT_EQ(copy->name, "Box(Clone)(Clone)");
  EXPECT_EQ(hc->count, 9);
  EXPECT_EQ(hc->other->parent(), copy);  // points into the copy, not the original
}

TEST_F(DataTest, AssetCopyResetsRunTimeStateAndRecordsRoundTrip) {
  Write("lamps/desk.json", R"({"type":"Lamp","power":7})");
  Lamp* lamp = Assets::Get().Load<Lamp>("lamps/desk");
  // Set to something other than the initializer, so that the 0 in the copy shows that a field
  // outside `Reflect` is not carried over.
  lamp->switched = 5;
  auto copy = Assets::Get().Clone(*lamp);
  EXPECT_EQ(copy->name, "desk(Clone)");
  EXPECT_EQ(copy->power, 7);
  EXPECT_EQ(copy->switched, 0);

  // `when` is not given and keeps its initializer, which appears in the text month first. The
  // weight is written as 0.1, without the extra digits the float would show as a double.
  Point p{"a\"b", 0.1f, {1, 2}};
  EXPECT_EQ(ToJsonText(p), R"({"label":"a\"b","weight":0.1,"marks":[1,2],"when":"12/27/2026 09:05:00"})");
  Point back = FromJsonText<Point>(R"({"marks":[3]})");
  EXPECT_EQ(back.label, "");
  EXPECT_FLOAT_EQ(back.weight, 0.5f);
  EXPECT_EQ(back.marks, std::vector<int>{3});
  EXPECT_THROW(FromJsonText<Point>("{oops"), ContentError);
  EXPECT_THROW(FromJsonText<Point>(R"({"weight":"heavy"})"), ContentError);
  // Dates have one accepted form, month/day/year with a time; year-first text is refused instead
  // of being guessed at.
  EXPECT_THROW(FromJsonText<Point>(R"({"when":"2026-12-27"})"), ContentError);
  EXPECT_EQ(FromJsonText<Point>(R"({"when":"02/29/2024 23:59:59"})").when,
            (DateTime{2024, 2, 29, 23, 59, 59}));
}

// Unlike a scene load, `Load` does not throw: it returns null and logs one line. The three
// attempts fail for different reasons: no such file, a path that leads out of the folder, and a
// file of another type.
TEST_F(DataTest, AssetLoadsAreQuietFailuresWithALogLine) {
  LogCapture logs;
  EXPECT_EQ(Assets::Get().Load<Lamp>("lamps/none"), nullptr);
  EXPECT_EQ(Assets::Get().Load<Lamp>("../lamps/x"), nullptr);
  Write("lamps/odd.json", R"({"type":"Template"})");
  EXPECT_EQ(Assets::Get().Load<Lamp>("lamps/odd"), nullptr);
  EXPECT_EQ(logs.lines().size(), 3u);
  EXPECT_TRUE(logs.Contains("not a Lamp"));
}

TEST(ContentPath, StaysInsideTheContentFolder) {
  // Backslashes count as separators and a drive prefix is refused on every platform, so content
  // behaves the same wherever it is read.
  for (const char* bad : {"", "/etc/passwd", "\\x", "a/../../b", "..", "a\\..\\b", "c:/x"})
    EXPECT_FALSE(IsSafeContentPath(bad)) << bad;
  // Two dots are refused only when they form a whole path part; within a name, as in `a..b`, they
  // are ordinary characters.
  for (const char* good : {"scenes/GameEntry.json", "Videos/Endings/好结局", "a..b/c"})
    EXPECT_TRUE(IsSafeContentPath(good)) << good;
}

// With no source underneath, only the entries in `files` exist. With one, a lookup tries memory
// first and falls back to the folder, and `both.json` is placed in both to show which wins.
TEST(MemorySource, MemoryFilesComeFirstAndTheSourceUnderFillsTheRest) {
  auto dir = std::filesystem::temp_directory_path() / ("memory_source_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "a");
  std::ofstream(dir / "a/disk.json") << "disk";
  std::ofstream(dir / "a/both.json") << "disk";
  MemorySource alone;
  alone.files["a/mem.json"] = "mem";
  EXPECT_EQ(alone.Read("a/mem.json"), "mem");
  EXPECT_FALSE(alone.Read("a/disk.json"));
  EXPECT_TRUE(alone.List("a", ".json").empty());

  MemorySource layered(std::make_shared<FolderSource>(dir));
  layered.files["a/both.json"] = "mem";
  EXPECT_EQ(layered.Read("a/both.json"), "mem");
  EXPECT_EQ(layered.Read("a/disk.json"), "disk");
  EXPECT_TRUE(layered.Exists("a/disk.json"));
  EXPECT_FALSE(layered.Exists("a/none.json"));
  EXPECT_FALSE(layered.LocalFile("a/both.json"));  // the memory copy has no file on disk
  EXPECT_TRUE(layered.LocalFile("a/disk.json"));
  // `both.json` exists in both layers but is listed once, so together with `disk.json` the count
  // is 2.
  EXPECT_EQ(layered.List("a", ".json").size(), 2u);
  // There is no fixture to clean up here. The checks above are expectations, which do not leave
  // the function on failure, so this line is still reached.
  std::filesystem::remove_all(dir);
}

}  // namespace
