// Meta dialogue: how a line is read (command, jump, spoken), and how the manager plays, waits, jumps and cuts
// dialogues off.
#include "story/dialogue/Dialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/steps.h"
#include "engine/render/virtual_camera.h"
#include "story/dialogue/DialogueUIBehaviour.h"
#include "story/dialogue/MainThreadRunner.h"
#include "story/dialogue/MetaCommand.h"
#include "story/dialogue/MetaDialogueManager.h"
#include "story/dialogue/SemanticProcessor.h"
#include "story_test_util.h"

namespace {

using storytest::StoryTest;

// How one part of a command line is typed.
struct ArgCase {
  std::string part;
  // The expected return value, checked apart from the kind: "2" and "wordd" both leave kind None,
  // but the first returns true because no rule claims it, and the second false because its "d"
  // claims it as a number that does not parse.
  bool converts;
  MetaArgKind kind;
  std::string text = "";
  // Holds the expected value for the three number kinds, and 1 or 0 for Bool. A double represents
  // 9000000000 exactly, so the Long row survives the cast to int64_t.
  double number = 0;
};

TEST(MetaArguments, EachPartIsTypedByTheFirstRuleThatApplies) {
  using K = MetaArgKind;
  const std::vector<ArgCase> cases = {
      {"x$", true, K::Text, "x"},
      {"a$b$", true, K::Text, "ab"},
      {"$", true, K::Text, ""},
      {"2.5d$", true, K::Text, "2.5d"},  // "$" wins over the number rules
      {"2f", true, K::Float, "", 2},
      {"2.0", true, K::Float, "", 2},
      {"2.5", true, K::Float, "", 2.5},
      {".01", true, K::Float, "", 0.01},
      {"-1.5f", true, K::Float, "", -1.5},
      {" 3.5 ", true, K::Float, "", 3.5},  // white space around a number is allowed
      {"2d", true, K::Int, "", 2},
      {"-7d", true, K::Int, "", -7},
      {"9000000000l", true, K::Long, "", 9000000000.0},
      {"TRUE", true, K::Bool, "", 1},
      {"false", true, K::Bool, "", 0},
      {"fAlSe", true, K::Bool, "", 0},
      {"2", true, K::None},
      {"", true, K::None},
      {"yes", true, K::None},
      // Read as numbers by their suffix, but no number.
      {"wordd", false, K::None},
      {"9000000000d", false, K::None},  // beyond 32 bits
      {"1.2.3", false, K::None},
      {"3.5d", false, K::None},  // the "." makes it a float, and "d" does not convert
      {"ff", false, K::None},
      {"wall", false, K::None},
  };
  for (const ArgCase& c : cases) {
    SCOPED_TRACE("part '" + c.part + "'");
    // Made anew for each row, so a kind or value set by the row before cannot satisfy this one.
    MetaArgument arg;
    EXPECT_EQ(TypeMetaArgument(c.part, arg), c.converts);
    EXPECT_EQ(arg.kind, c.kind);
    // Switches on the expected kind, not the actual one: the kind check above does not stop the
    // test, and a wrong kind should still be compared against the field the row describes.
    switch (c.kind) {
      case K::Text:
        EXPECT_EQ(arg.text, c.text);
        break;
      case K::Float:
        // A value such as 0.01 has no exact binary form, so the parsed float and the double in the
        // row may differ slightly; the tolerance absorbs that.
        EXPECT_NEAR(arg.f, c.number, 1e-6);
        break;
      case K::Int:
        EXPECT_EQ(arg.i, int32_t(c.number));
        break;
      case K::Long:
        EXPECT_EQ(arg.l, int64_t(c.number));
        break;
      case K::Bool:
        EXPECT_EQ(arg.b, c.number != 0);
        break;
      case K::None:
        break;
    }
  }
}

// Records what the commands reached in the higher layers, for one test.
struct HostRecorder {
  std::vector<std::string> log;
  // Copied by the member initializer, before the constructor body replaces any hook, so it holds
  // the hooks as they were outside the test.
  MetaCommandTargets saved = MetaCommandHosts();
  HostRecorder() {
    // The hooks capture this recorder by address, so they must not outlive it; the destructor puts
    // the old ones back before the log is destroyed.
    MetaCommandHosts().disableInput = [this](bool v) {
      log.push_back(std::string("input ") + (v ? "off" : "on"));
      return true;
    };
    MetaCommandHosts().showCinemaMask = [this] { log.push_back("mask shown"); };
    MetaCommandHosts().hideCinemaMask = [this] { log.push_back("mask hidden"); };
    // Ignores which camera was passed and logs the time in tenths, rounded, to keep floating-point
    // text out of the expected strings: 2.5 becomes "watch 25".
    MetaCommandHosts().watchCamera = [this](engine::VirtualCamera*, float t) {
      log.push_back("watch " + std::to_string(int(std::lround(t * 10))));
    };
  }
  ~HostRecorder() { MetaCommandHosts() = saved; }
};

// The last two fields have defaults, so a row that lists just the line, the result and the host
// calls also demands a wait of 0 and no log message.
struct LineCase {
  std::string line;
  bool taken;                     // not shown
  std::vector<std::string> done;  // what reached the hosts
  float wait = 0;                 // the manager's one-shot wait afterwards
  bool logged = false;            // a line that could not be carried out says so
};

struct DialogueTest : StoryTest {
  MetaDialogueManager* manager = nullptr;
  DialogueTest() { manager = world.CreateObject("MetaDialogue")->AddComponent<MetaDialogueManager>(); }
};

TEST_F(DialogueTest, LinesAreCommandsJumpsOrSpoken) {
  const std::vector<LineCase> cases = {
      {"{DisableInput|true}", true, {"input off"}},
      {"{disableinput|FALSE}", true, {"input on"}},  // the name in any case
      {"{DISABLEINPUT|True}", true, {"input off"}},
      {"{DisableInput|1d}", true, {}},  // kind mismatch: consumed silently
      {"{DisableInput}", true, {}},     // arity mismatch
      {"{DisableInput|true|true}", true, {}},
      {"{DisableInput|maybe}", true, {}, 0, true},  // no value against the one-parameter command
      {"{ShowCinemaMask}", true, {"mask shown"}},
      {"{hidecinemamask}", true, {"mask hidden"}},
      {"{ShowCinemaMask|}", true, {}},  // one argument of no value, and no such command takes one
      {"{ShowCinemaMask}\n", true, {"mask shown"}},  // a final line break still ends the line
      {"{Show\nCinemaMask}", false, {}},             // a line break inside: spoken
      {"{}", false, {}},
      {" {ShowCinemaMask}", false, {}},
      {"{ShowCinemaMask} ", false, {}},
      {"{NoSuchCommand|1f}", true, {}},
      {"{Wait|2f}", true, {}, 2},
      {"{Wait|2.5}", true, {}, 2.5f},
      {"{wait|2.0}", true, {}, 2},
      {"{Wait|2d}", true, {}, 0},           // an int fits no float parameter
      {"{Wait|2}", true, {}, 0, true},      // no suffix: no value
      {"{Wait|wordd}", true, {}, 0, true},  // not a number: skipped, logged
      {"{Wait|abc.f}", true, {}, 0, true},
      {"<b>粗体</b>", true, {}},  // read as a jump, whatever tags it holds
      {"<Other>", true, {}},
      {"<Other|0.5>", true, {}},
      {"<Other|soon>", true, {}, 0, true},
      {"<>", false, {}},
      {"你听见了吗？", false, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    // Lives for one row, so each row starts with an empty log and the previous hooks are back
    // before the next recorder saves them.
    HostRecorder hosts;
    engine::LogCapture logs;
    // The manager is shared by the rows. Without this reset the 2 set by "{wait|2.0}" would still
    // be there for "{Wait|2d}", which expects 0.
    manager->dialogueWaitTime(0);
    // A true result means the line was taken, not that it did something: "{NoSuchCommand|1f}" is
    // taken and reaches no host.
    EXPECT_EQ(manager->Processor.analyze(c.line), c.taken);
    EXPECT_EQ(hosts.log, c.done);
    EXPECT_FLOAT_EQ(manager->dialogueWaitTime(), c.wait);
    // Compared in both directions: a kind or arity mismatch must stay silent, while an argument
    // with no usable value must be logged.
    EXPECT_EQ(logs.Contains("meta dialogue"), c.logged);
  }
}

TEST_F(DialogueTest, WatchCameraNeedsAnActiveObjectWithAVirtualCamera) {
  HostRecorder hosts;
  world.CreateObject("Plain");
  world.CreateObject("DoorCamera")->AddComponent<engine::VirtualCamera>();
  // The camera is added before the object is switched off, so this case differs from "Plain": the
  // component exists and the inactive object is what rules it out.
  world.CreateObject("Hidden")->AddComponent<engine::VirtualCamera>()->object().SetActive(false);
  EXPECT_TRUE(manager->Processor.analyze("{WatchCamera|Plain$|2f}"));
  EXPECT_TRUE(manager->Processor.analyze("{WatchCamera|Hidden$|2f}"));
  EXPECT_TRUE(manager->Processor.analyze("{WatchCamera|Missing$|2f}"));
  EXPECT_TRUE(manager->Processor.analyze("{WatchCamera|DoorCamera|2f}"));  // the name needs its "$"
  EXPECT_TRUE(manager->Processor.analyze("{WatchCamera|DoorCamera$|2.5}"));
  // A single entry shows that the four lines before the last were taken without reaching the
  // camera hook.
  EXPECT_EQ(hosts.log, std::vector<std::string>{"watch 25"});
}

TEST_F(DialogueTest, SaveDataStoresTheValueWithItsOwnKind) {
  storytest::TempDir dir;
  SaveComponent* save = storytest::MakeSaveStore(world, dir.path());
  // The suffix or form of the value picks the stored type: "3d" is an int, "0.5" a float, "TRUE" a
  // bool, "门$" a text and "5l" a 64-bit integer.
  for (const char* line : {"{SaveData|count$|3d}", "{SaveData|ratio$|0.5}", "{SaveData|seen$|TRUE}",
                           "{SaveData|name$|门$}", "{SaveData|big$|5l}"})
    EXPECT_TRUE(manager->Processor.analyze(line)) << line;
  EXPECT_EQ(save->Load<int32_t>("count"), 3);
  EXPECT_FLOAT_EQ(save->Load<float>("ratio"), 0.5f);
  EXPECT_TRUE(save->Load<bool>("seen"));
  EXPECT_EQ(save->Load<std::string>("name"), "门");
  // The line for "big" was taken like the others, so the missing key is the sign that nothing was
  // stored.
  EXPECT_FALSE(save->selectHelper->HasKey("big"));  // no command takes a 64-bit value
}

TEST_F(DialogueTest, ShutdownQuitsAtOnceOrAfterGameTime) {
  EXPECT_TRUE(manager->Processor.analyze("{shutdown|0.5}"));
  EXPECT_FALSE(world.quitRequested());
  world.time.timeScale = 0;  // game time: held while paused
  // At 60 frames a second this is 1 s of real time, twice the delay, so a timer that ignored the
  // time scale would have quit here.
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_FALSE(world.quitRequested());
  world.time.timeScale = 1;
  int steps = test_steps::StepsUntil(
      world, [&] { return world.quitRequested(); }, 120);
  // 0.5 s at 60 frames a second is 30 steps; one more is allowed for the frame in which the timer
  // starts or ends.
  EXPECT_GE(steps, 30);
  EXPECT_LE(steps, 31);
  EXPECT_EQ(world.FindAll<MainThreadRunner>().size(), 0u);  // the timer removed itself

  // The first world's quit request is already set, so the form without a delay is tried in a fresh
  // world, where the request must be there without a single step.
  engine::World other;
  auto* m = other.CreateObject("M")->AddComponent<MetaDialogueManager>();
  EXPECT_TRUE(m->Processor.analyze("{Shutdown}"));
  EXPECT_TRUE(other.quitRequested());
}

// A dialogue box for tests: records what it is told and reports each line shown after `frames` frames.
class TestDialogueBox final : public DialogueUIBehaviour {
  ENGINE_TYPE(TestDialogueBox, DialogueUIBehaviour)
 public:
  std::vector<std::string> log;
  int frames = 2;
  void OnComplete() override { log.push_back("complete"); }
  // A new line replaces the callback of the one before, so a line that is cut off by another never
  // reports. The countdown starts at frames: with 2, the second Update after this call reports the
  // line.
  void OnSpeak(const Sentence& s, std::function<void()> done) override {
    // The frame number after "@" varies with timing, which is why the tests compare just the start
    // of these entries.
    log.push_back("speak " + s.Text() + " @" + std::to_string(world().time.frameCount));
    pending_ = std::move(done);
    left_ = frames;
  }
  // Just notes the call. The pending report stays until it fires or the next OnSpeak replaces it.
  void OnStop() override { log.push_back("stop"); }
  void Update() override {
    // Empties pending_ before the call, because the callback may speak the next line at once and
    // store a new report; clearing afterwards would wipe that one and the dialogue would hang. The
    // countdown runs only while a report is pending.
    if (pending_ && --left_ <= 0) std::exchange(pending_, nullptr)();
  }

 private:
  std::function<void()> pending_;
  int left_ = 0;
};

struct PlayTest : DialogueTest {
  TestDialogueBox* box = nullptr;
  std::vector<std::string> events;

  PlayTest() {
    engine::Types::Register<TestDialogueBox>();
    box = world.CreateObject("Box")->AddComponent<TestDialogueBox>();
    manager->onDialoguePlay.Add([this](Dialogue* d) { events.push_back("play " + d->name); });
    manager->onDialogueFinish.Add([this](Dialogue* d) {
      // Looks at the manager at the moment of the notice. The tests expect a plain "finish A", so
      // a manager that still held the dialogue when this listener ran would fail them by the added
      // suffix.
      events.push_back("finish " + d->name + (manager->NowPlayDialogue.get() ? " (still current)" : ""));
    });
    manager->onDialogueTruncated.Add([this](Dialogue* d) { events.push_back("truncated " + d->name); });
  }
  // Builds the dialogue as JSON, loads it through the asset path and adds it to the manager's
  // list, since PlayDialogue finds dialogues there by name. The order of calls is the order of
  // that list.
  Dialogue* Lines(const std::string& name, const std::vector<std::string>& lines) {
    // The sentence list is created as an explicit array, so a dialogue without lines is written as
    // an empty list and not as null.
    engine::Json j = {{"type", "Dialogue"}, {"name", name}, {"_sentences", engine::Json::array()}};
    for (const std::string& l : lines) j["_sentences"].push_back({{"sentencetext", l}});
    Dialogue* d = Make<Dialogue>("dialogue/" + name, j.dump());
    manager->Dialogues.push_back(d);
    return d;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Both must hold: no current dialogue, and no playing routine left behind.
  bool Idle() const { return !manager->NowPlayDialogue.get() && !manager->IsRoutineRunning(); }
};

TEST_F(PlayTest, SpokenLinesWaitForTheBoxThenTheDialogueFinishes) {
  storytest::ReportLines reports;
  Lines("A", {"一", "{ShowCinemaMask}", "二"});
  manager->PlayDialogue("A");
  EXPECT_EQ(manager->NowPlayDialogue->name, "A");
  Steps(20);
  // Stops the test here if an entry is missing, as the lines below index the log. The command
  // between the two spoken lines must not show up in the box.
  ASSERT_EQ(box->log.size(), 3u);
  // rfind with position 0 can match at the start only, so a result of 0 means the entry begins
  // with this text.
  EXPECT_EQ(box->log[0].rfind("speak 一", 0), 0u);
  EXPECT_EQ(box->log[1].rfind("speak 二", 0), 0u);
  EXPECT_EQ(box->log[2], "complete");
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "finish A"}));  // forgotten before later listeners
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(reports.Has("dialogue: 一"));
  EXPECT_FALSE(reports.Has("dialogue: {ShowCinemaMask}"));
}

// A line that cannot be typed used to end the run with no finish notice, leaving the manager playing.
TEST_F(PlayTest, ABadLineIsSkippedAndTheDialogueStillFinishes) {
  int n = 0;
  for (const char* bad : {"{Wait|wordd}", "{SaveData|key$|}", "{DisableInput|maybe}", "<B|soon>"}) {
    SCOPED_TRACE(bad);
    events.clear();
    box->log.clear();
    manager->Dialogues.clear();
    engine::LogCapture logs;
    // A new name per round also gives a new asset path, so each round plays the dialogue built for
    // it.
    std::string name = "A" + std::to_string(++n);
    Lines(name, {"前", bad, "后"});
    manager->PlayDialogue(name);
    Steps(20);
    EXPECT_TRUE(logs.Contains(bad));
    // Three entries are "前", "后" and the completion: the bad line in between is neither shown nor
    // does it end the run.
    ASSERT_EQ(box->log.size(), 3u);
    EXPECT_EQ(box->log[1].rfind("speak 后", 0), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"play " + name, "finish " + name}));
    EXPECT_TRUE(Idle());
  }
}

TEST_F(PlayTest, WaitHoldsTheNextLineInGameTime) {
  Lines("A", {"{Wait|1f}", "一"});
  manager->PlayDialogue("A");
  world.time.timeScale = 0;
  // Two seconds of real time, twice the wait, must not release the line while the game is paused.
  Steps(120);
  EXPECT_TRUE(box->log.empty());
  world.time.timeScale = 1;
  int steps = test_steps::StepsUntil(
      world, [&] { return !box->log.empty(); }, 120);
  EXPECT_GE(steps, 60);
  EXPECT_LE(steps, 61);
  // The wait is used once: after it has held this line it is back at 0 and does not slow later
  // lines.
  EXPECT_FLOAT_EQ(manager->dialogueWaitTime(), 0);
}

TEST_F(PlayTest, WaitAsTheLastLineCarriesOverToTheNextDialogue) {
  Lines("A", {"一", "{Wait|0.5}"});
  Lines("B", {"二"});
  manager->PlayDialogue("A");
  Steps(10);
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "finish A"}));
  // No line follows in A to use up the wait, so finishing the dialogue leaves it in the manager.
  EXPECT_FLOAT_EQ(manager->dialogueWaitTime(), 0.5f);
  box->log.clear();
  manager->PlayDialogue("B");
  // The left-over 0.5 s now delays B's first line: 0.5 times 60 is 30 frames.
  EXPECT_EQ(test_steps::StepsUntil(
                world, [&] { return !box->log.empty(); }, 120),
            30);
}

TEST_F(PlayTest, PlayingAnotherTruncatesTheCurrentOne) {
  Lines("A", {"一", "二"});
  Lines("B", {"三"});
  manager->PlayDialogue("A");
  // One step is fewer than the box's two frames, so A's first line is still up when B is played.
  Steps(1);
  manager->PlayDialogue("B");
  Steps(20);
  // A dialogue that is cut off gets the truncated notice in place of the finish notice, and gets
  // it before the new one is announced.
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "truncated A", "play B", "finish B"}));
  EXPECT_EQ(box->log[1], "stop");
  EXPECT_EQ(box->log[2].rfind("speak 三", 0), 0u);
}

TEST_F(PlayTest, AJumpPlaysItsDialogueAfterRealTime) {
  Lines("A", {"<B|0.5>", "一", "二", "三"});
  Lines("B", {"跳"});
  box->frames = 100;         // A's lines stay up long enough to be cut off
  world.time.timeScale = 0;  // the jump's delay counts real time
  manager->PlayDialogue("A");
  // The first event is "play A", so a second one means the jump has fired. Until then A keeps
  // speaking its own lines, as a jump does not hold the dialogue it stands in.
  int steps = test_steps::StepsUntil(
      world, [&] { return events.size() > 1; }, 120);
  EXPECT_GE(steps, 29);
  EXPECT_LE(steps, 31);
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "truncated A", "play B"}));
}

TEST_F(PlayTest, AJumpWithoutDelayPlaysInTheNextFrame) {
  Lines("A", {"<B>", "一"});
  Lines("B", {"跳"});
  box->frames = 100;
  manager->PlayDialogue("A");
  // With the box holding lines for 100 frames, A cannot have ended by itself within two steps.
  EXPECT_LE(test_steps::StepsUntil(
                world, [&] { return events.size() > 1; }, 10),
            2);
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "truncated A", "play B"}));
}

TEST_F(PlayTest, AJumpToAnUnknownNameDoesNothing) {
  Lines("A", {"<Nowhere>", "一"});
  manager->PlayDialogue("A");
  Steps(20);
  // The jump line is taken and not spoken, and A runs on to its normal finish without being
  // truncated.
  EXPECT_EQ(events, (std::vector<std::string>{"play A", "finish A"}));
}

TEST_F(PlayTest, AnEmptyDialogueStaysCurrentUntilTheNextPlay) {
  Lines("Empty", {});
  Lines("B", {"一"});
  manager->PlayDialogue("Empty");
  Steps(10);
  // With no line to play there is no finish notice and no completion for the box; the dialogue
  // just stays current.
  EXPECT_EQ(manager->NowPlayDialogue->name, "Empty");
  EXPECT_TRUE(box->log.empty());
  manager->PlayDialogue("B");
  // Checked without another step, so the truncated and play notices must both be raised inside
  // PlayDialogue itself.
  EXPECT_EQ(events, (std::vector<std::string>{"play Empty", "truncated Empty", "play B"}));
}

TEST_F(PlayTest, TheFirstEntryOfANameAndExactNamesOnly) {
  Dialogue* first = Lines("A", {"first"});
  // A second asset with its own path but the same dialogue name, so list order alone decides which
  // one plays.
  Make<Dialogue>("dialogue/A2", R"({"type":"Dialogue","name":"A","_sentences":[{"sentencetext":"second"}]})");
  manager->Dialogues.push_back(Load<Dialogue>("dialogue/A2"));
  // Dialogue names match by exact case, unlike command names, so nothing becomes current.
  manager->PlayDialogue("a");
  EXPECT_FALSE(manager->NowPlayDialogue.get());
  manager->PlayDialogue("A");
  EXPECT_EQ(manager->NowPlayDialogue.get(), first);
}

TEST_F(PlayTest, TheStartNodePlaysAfterItsRealTimeWait) {
  Lines("Intro", {"开场"});
  // Created inactive so that the start node and its delay are set before the manager wakes in
  // Activate; an active object could start without them.
  engine::Object* o = world.CreateObjectInactive("Second", nullptr, nullptr);
  auto* other = static_cast<MetaDialogueManager*>(o->AddComponent(MetaDialogueManager::StaticType()));
  other->Dialogues = manager->Dialogues;
  other->StartNode = "Intro";
  other->WaitStartTime = 0.25f;
  std::vector<std::string> played;
  other->onDialoguePlay.Add([&](Dialogue* d) { played.push_back(d->name); });
  world.Activate(*o);
  world.time.timeScale = 0;
  int steps = test_steps::StepsUntil(
      world, [&] { return !played.empty(); }, 60);
  // 0.25 s at 60 frames a second is 15 steps, with up to two more for start-up. The time scale is
  // 0, so the delay has to run on real time.
  EXPECT_GE(steps, 15);
  EXPECT_LE(steps, 17);
}

TEST_F(DialogueTest, InstanceIsTheScenesManagerAndNeverMade) {
  EXPECT_EQ(MetaDialogueManager::Instance(), manager);
  world.DestroyImmediate(&manager->object());
  // Asking for the instance after the manager is gone must give null; the search below confirms
  // that the question did not create a new one.
  EXPECT_EQ(MetaDialogueManager::Instance(), nullptr);
  EXPECT_EQ(world.FindFirst<MetaDialogueManager>(true), nullptr);
}

}  // namespace
