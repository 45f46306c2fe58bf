// The timeline manager's start and end reports, and the relays that raise wired events for the timelines
// and meta dialogues they list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "story/Register.h"
#include "story/dialogue/MetaDialogueManager.h"
#include "world/timeline/MetaDialogueEventHandler.h"
#include "world/timeline/Register.h"
#include "world/timeline/TimelineEventHandler.h"
#include "world/timeline/TimelineManager.h"

namespace {

using engine::Object;
using engine::TimelineAsset;

// Notes the frame of each wired call it receives, by the name it was wired under.
class RelayProbe final : public engine::Behaviour {
  // Gives the probe a runtime type, which Wire needs in order to find Note by name.
  ENGINE_TYPE(RelayProbe, engine::Behaviour)
 public:
  // Kept in the order of arrival, so tests can check by index which report came first.
  std::vector<std::pair<std::string, int>> calls;
  void Note(const std::string& what) { calls.emplace_back(what, engine::time().frameCount); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.first == what;
    return n;
  }
  // Gives the frame of the first match only. -1 stands for "never", so a comparison with an
  // expected frame fails when the call did not come.
  int FrameOf(const std::string& what) const {
    for (const auto& c : calls)
      if (c.first == what) return c.second;
    return -1;
  }
};

// Builds an event with a single call to Note, its text fixed as the argument. Note has to be
// registered before this runs, because the method is looked up here and not when the event is
// raised.
engine::BoundEvent Wire(RelayProbe* p, const std::string& what) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(p);
  call.method = "Note";
  call.args = {engine::Value(what)};
  call.info = RelayProbe::StaticType().FindMethod("Note");
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

class TimelineRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterStoryTypes();
    RegisterTimelineRelayTypes();
    engine::Types::Register<RelayProbe>();
    // Comes before the first Wire below, which looks the method up on this type.
    engine::Types::Method("Note", &RelayProbe::Note);
    world.CreateScene("Room");
    probe = world.CreateObject("Probe")->AddComponent<RelayProbe>();
    Object* stage = world.CreateObject("Stage");
    director = stage->AddComponent<engine::TimelineDirector>();
    manager = stage->AddComponent<TimelineManager>();
    manager->director = engine::Ref<engine::TimelineDirector>(director);
    manager->OnTimelineStart = Wire(probe, "start");
    manager->OnTimelineComplete = Wire(probe, "complete");
    // The manager reports in two ways: the wired event carries fixed text, while the action passes
    // the asset, so its name goes into the note. Each start therefore leaves two entries, "start"
    // and "start action A".
    manager->OnTimelineStartAction.Add([this](TimelineAsset* t) { probe->Note("start action " + Name(t)); });
    manager->OnTimelineCompleteAction.Add(
        [this](TimelineAsset* t) { probe->Note("complete action " + Name(t)); });
    a.name = "A";
    // At the world's 60 frames a second, A lasts 2 * 60 = 120 frames and B 5 * 60 = 300.
    a.duration = 2;
    b.name = "B";
    b.duration = 5;
  }

  // A null asset becomes "none", so a report without a timeline can be noted too.
  static std::string Name(TimelineAsset* t) { return t ? t->name : "none"; }

  // Makes a relay on its own object whose notes start with the tag. Step the world once before
  // playing anything, or the relay has not subscribed yet.
  TimelineEventHandler* Relay(std::vector<TimelineAsset*> listed, const std::string& tag) {
    auto* relay = world.CreateObject("Relay " + tag)->AddComponent<TimelineEventHandler>();
    for (TimelineAsset* t : listed) relay->timelines.emplace_back(t);
    relay->OnTimelineStartEvent = Wire(probe, tag + " start");
    relay->OnTimelineCompleteEvent = Wire(probe, tag + " complete");
    return relay;
  }

  engine::World world;
  // Plain members rather than loaded assets, so these tests need no content folder.
  TimelineAsset a, b;
  RelayProbe* probe = nullptr;
  engine::TimelineDirector* director = nullptr;
  TimelineManager* manager = nullptr;
};

TEST_F(TimelineRelayTest, TheEndComesOnceAfterTheAssetsLengthWhateverTheDirectorDoes) {
  for (engine::TimelineWrapMode mode :
       {engine::TimelineWrapMode::None, engine::TimelineWrapMode::Hold, engine::TimelineWrapMode::Loop}) {
    SCOPED_TRACE(int(mode));
    probe->calls.clear();
    director->wrapMode = mode;
    // The frame of the Play call is the base from which the end is counted.
    const int played = world.time.frameCount;
    manager->Play(&a);
    // Both start reports arrive inside Play, before any step, the wired event ahead of the action.
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0].first, "start");
    EXPECT_EQ(probe->calls[1].first, "start action A");
    EXPECT_TRUE(manager->waiting());
    // 119 frames stop one short of A's 120, so the next single step pins the end to an exact
    // frame.
    world.StepFrames(119);
    EXPECT_EQ(probe->Count("complete"), 0);
    world.StepFrames(1);
    ASSERT_EQ(probe->calls.size(), 4u);
    EXPECT_EQ(probe->calls[2], std::make_pair(std::string("complete"), played + 120));
    EXPECT_EQ(probe->calls[3].first, "complete action A");
    EXPECT_FALSE(manager->waiting());
    // 400 frames would hold three more rounds of A, so a looping director would give away any
    // repeated report.
    world.StepFrames(400);
    EXPECT_EQ(probe->calls.size(), 4u);
    // A looping or holding director may still be active, so it is stopped before the next mode is
    // tried.
    manager->Stop();
  }
}

TEST_F(TimelineRelayTest, APausedGameHoldsTheEndBack) {
  manager->Play(&a);
  world.time.timeScale = 0;
  // Five times A's length in frames, but no game time passes.
  world.StepFrames(600);
  EXPECT_EQ(probe->Count("complete"), 0);
  world.time.timeScale = 1;
  const int resumed = world.time.frameCount;
  world.StepFrames(200);
  // Time stopped straight after Play, before any step, so all 120 frames are still to come once it
  // resumes.
  EXPECT_EQ(probe->FrameOf("complete"), resumed + 120);
  EXPECT_EQ(probe->Count("complete"), 1);
}

TEST_F(TimelineRelayTest, ASecondPlayReplacesTheFirstsEndAndARelayHearsOnlyWhatItLists) {
  Relay({&a}, "relay A");
  world.StepFrames(1);  // the relay subscribes when it starts
  const int playedA = world.time.frameCount;
  manager->Play(&a);
  // Half of A's 120 frames, so its end is still pending when B takes over.
  world.StepFrames(60);
  const int playedB = world.time.frameCount;
  EXPECT_EQ(playedB, playedA + 60);
  manager->Play(&b);
  EXPECT_EQ(director->currentAsset(), &b);
  EXPECT_EQ(probe->FrameOf("start action B"), playedB);
  // Runs past both possible ends, frame 120 after A's start and frame 300 after B's, so a leftover
  // end of A would be noted.
  world.StepFrames(600);
  EXPECT_EQ(probe->Count("complete action A"), 0);
  // The single plain "complete" is B's, as the action notes on either side confirm.
  EXPECT_EQ(probe->Count("complete"), 1);
  EXPECT_EQ(probe->FrameOf("complete action B"), playedB + 300);
  EXPECT_EQ(probe->Count("relay A start"), 1);
  EXPECT_EQ(probe->FrameOf("relay A start"), playedA);
  // The relay heard A start, but A never reached its end, and B is not on its list.
  EXPECT_EQ(probe->Count("relay A complete"), 0);
}

TEST_F(TimelineRelayTest, AStoppedTimelineReportsNothing) {
  TimelineEventHandler* relay = Relay({&a}, "relay");
  world.StepFrames(1);
  manager->Play(&a);
  world.StepFrames(30);
  // Stopped 30 frames into 120: the pending end is dropped, not raised early.
  manager->Stop();
  EXPECT_FALSE(manager->waiting());
  EXPECT_FALSE(director->isPlaying());
  world.StepFrames(600);
  EXPECT_EQ(probe->Count("complete"), 0);
  EXPECT_EQ(probe->Count("complete action A"), 0);
  EXPECT_EQ(probe->Count("relay complete"), 0);
  // A relay destroyed hears nothing more; a wired call of its public handler still raises its event.
  relay->OnTimelineStartHandler(&a);
  // One from Play and one from the direct call, which needs no subscription.
  EXPECT_EQ(probe->Count("relay start"), 2);
  // Takes effect at once, so the relay is gone before the next Play without a step in between.
  world.DestroyImmediate(&relay->object());
  manager->Play(&a);
  EXPECT_EQ(probe->Count("relay start"), 2);
}

TEST_F(TimelineRelayTest, ATimelineOfNoLengthEndsOnTheNextFrame) {
  // The duration is left at its default, which this case takes as zero.
  TimelineAsset zero;
  zero.name = "Zero";
  const int played = world.time.frameCount;
  manager->Play(&zero);
  // Even with no length to wait for, the end is not raised inside Play, so callers see the start
  // first.
  EXPECT_EQ(probe->Count("complete"), 0);
  world.StepFrames(3);
  EXPECT_EQ(probe->FrameOf("complete"), played + 1);
  EXPECT_EQ(probe->Count("complete"), 1);
}

TEST_F(TimelineRelayTest, WithoutADirectorNothingPlaysAndNothingIsRaised) {
  // Only the manager's reference is cleared. The director still sits on the same object, so the
  // last check shows that the manager does not look for it there.
  manager->director = nullptr;
  manager->Play(&a);
  manager->Stop();
  // Longer than A's 120 frames, so a late end would have been noted.
  world.StepFrames(200);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_FALSE(director->isPlaying());
}

// Uses its own world instead of the fixture, which would already have placed a manager for the
// accessor to find.
TEST(TimelineSingletonTest, TheAccessorMakesAManagerWithoutADirectorAndAHiddenPlacedOneIsNamed) {
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterFrameworkTypes();
  RegisterTimelineRelayTypes();
  world.CreateScene("First");
  TimelineManager* made = TimelineManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().name,
            "(singleton) GameMain.Scripts.Runtime.Trigger.TimelineManager.TimelineManager");
  // It lives in the kept scene, which is why it can hide a manager placed by a later scene.
  EXPECT_EQ(made->object().scene(), &world.keptScene());
  TimelineAsset t;
  t.duration = 1;
  made->Play(&t);
  // Without a director, Play starts no wait, although the asset has a length.
  EXPECT_FALSE(made->waiting());
  // A later scene's placed manager is hidden behind the kept one: debug builds say so.
  engine::Platform::Get().debugBuild = true;
  // Starts capturing before the second manager exists, so a message logged at its creation is
  // caught as well.
  engine::LogCapture log;
  TimelineManager* placed = world.CreateObject("Placed")->AddComponent<TimelineManager>();
  // The manager made first stays the instance; the placed one exists but is not handed out.
  EXPECT_EQ(TimelineManager::Instance(), made);
  EXPECT_NE(placed, made);
  EXPECT_TRUE(log.Contains("'Placed' is hidden"));
  engine::Platform::Get().debugBuild = false;
}

// Dialogues of command lines only, so they need no text box: "Long" waits 5 s before its last line.
class DialogueRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterStoryTypes();
    RegisterTimelineRelayTypes();
    engine::Types::Register<RelayProbe>();
    engine::Types::Method("Note", &RelayProbe::Note);
    world.CreateScene("Room");
    probe = world.CreateObject("Probe")->AddComponent<RelayProbe>();
    longOne.name = "Long";
    // 5 s are 300 frames, which leaves ample time to cut the dialogue off before its last line.
    longOne._sentences = {Sentence("{Wait|5.0}"), Sentence("{Wait|0.0}")};
    shortOne.name = "Short";
    shortOne._sentences = {Sentence("{Wait|0.0}")};
    manager = world.CreateObject("Dialogues")->AddComponent<MetaDialogueManager>();
    // PlayDialogue goes by name, so a dialogue has to be in this list under the name a test uses.
    manager->Dialogues = {engine::Ref<Dialogue>(&longOne), engine::Ref<Dialogue>(&shortOne)};
  }

  // The counterpart of the timeline relay helper: it lists one dialogue and, like that one, needs
  // a step before it hears anything.
  MetaDialogueEventHandler* Relay(Dialogue* listed, const std::string& tag) {
    auto* relay = world.CreateObject("Relay " + tag)->AddComponent<MetaDialogueEventHandler>();
    relay->MetaDialogues.emplace_back(listed);
    relay->onDialogueStartEvent = Wire(probe, tag + " start");
    relay->onDialogueCompleteEvent = Wire(probe, tag + " complete");
    return relay;
  }

  engine::World world;
  Dialogue longOne, shortOne;
  RelayProbe* probe = nullptr;
  MetaDialogueManager* manager = nullptr;
};

TEST_F(DialogueRelayTest, ADialogueCutShortRaisesItsStartButNotItsCompletion) {
  Relay(&longOne, "long");
  Relay(&shortOne, "short");
  world.StepFrames(1);
  manager->PlayDialogue("Long");
  world.StepFrames(60);
  // Comes 60 frames into Long's 300 and cuts it off.
  manager->PlayDialogue("Short");
  // Far beyond the 300 frames Long needed, so a completion left running would be counted.
  world.StepFrames(600);
  EXPECT_EQ(probe->Count("long start"), 1);
  EXPECT_EQ(probe->Count("long complete"), 0);
  EXPECT_EQ(probe->Count("short start"), 1);
  EXPECT_EQ(probe->Count("short complete"), 1);
  // Played to its end, the long one completes.
  manager->PlayDialogue("Long");
  world.StepFrames(400);
  // Counts run over the whole test: the start that was cut off plus this one.
  EXPECT_EQ(probe->Count("long start"), 2);
  EXPECT_EQ(probe->Count("long complete"), 1);
}

TEST_F(DialogueRelayTest, ARelayThatStartedWithoutAManagerStaysSilent) {
  // Removed at once, so no manager is there when the relay starts in the next step.
  world.DestroyImmediate(&manager->object());
  Relay(&shortOne, "early");
  world.StepFrames(1);
  // Arrives after the relay has started. The empty list below shows that the relay does not look
  // for a manager again.
  MetaDialogueManager* late = world.CreateObject("Late")->AddComponent<MetaDialogueManager>();
  late->Dialogues = {engine::Ref<Dialogue>(&shortOne)};
  world.StepFrames(1);
  late->PlayDialogue("Short");
  world.StepFrames(30);
  EXPECT_TRUE(probe->calls.empty());
  // One that starts now hears it, and stops hearing once destroyed.
  MetaDialogueEventHandler* relay = Relay(&shortOne, "now");
  // Lets the new relay start while the manager exists, which is the only difference from the early
  // one.
  world.StepFrames(1);
  late->PlayDialogue("Short");
  world.StepFrames(30);
  EXPECT_EQ(probe->Count("now start"), 1);
  EXPECT_EQ(probe->Count("now complete"), 1);
  world.DestroyImmediate(&relay->object());
  late->PlayDialogue("Short");
  world.StepFrames(30);
  // Still the one start from before, although the dialogue has played again.
  EXPECT_EQ(probe->Count("now start"), 1);
}

}  // namespace
