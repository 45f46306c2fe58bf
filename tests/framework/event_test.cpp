// The event bus: keyed by the class named at the call, value-list firing, identity of handlers.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "framework/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

namespace {

// The handlers write words into log, so comparing it checks which of them ran and in what order.
// bus is needed by OnceOnly alone; a Recorder that leaves it null must not subscribe that handler.
struct Recorder {
  std::vector<std::string> log;
  EventComponent* bus = nullptr;
  // The cast is unchecked, so this handler may be subscribed only where the payload is an
  // OpenUIFormSuccessEventArgs.
  void OnOpen(EventArgs& e) {
    auto& args = static_cast<OpenUIFormSuccessEventArgs&>(e);
    // The name is copied into the log before Dispose. A later handler in the same fire must still
    // find it: two subscriptions are expected to log "open A" twice.
    log.push_back("open " + args.UIFormName);
    args.Dispose();
  }
  void OnBase(EventArgs&) { log.push_back("base"); }
  void OnClose(EventArgs&) { log.push_back("close"); }
  void OnceOnly(EventArgs&) {
    log.push_back("once");
    // A handler is identified by its object and method together, so this freshly built pair
    // matches the one subscribed earlier.
    bus->UnSubscription<OpenUIFormSuccessEventArgs>({this, &Recorder::OnceOnly});
  }
  void Throws(EventArgs&) { throw std::runtime_error("handler failed"); }
};

// A scene object that subscribes when enabled and leaves its entry behind when its scene goes.
class SceneListener : public engine::Behaviour {
  ENGINE_TYPE(SceneListener, engine::Behaviour)
 public:
  int heard = 0;
  void OnEnable() override {
    // Goes through the accessor, so a bus must exist before a listener is enabled.
    GameEntry::Event()->Subscription<GamePauseEventArgs>({this, &SceneListener::On});
  }
  void On(EventArgs&) { ++heard; }
};

struct EventTest : ::testing::Test {
  engine::World world;
  EventComponent* bus = nullptr;
  Recorder r;
  void SetUp() override {
    RegisterFrameworkTypes();
    // The bus comes after type registration and before any test body, since the tests and
    // SceneListener use it at once.
    bus = world.CreateObject("bus")->AddComponent<EventComponent>();
    r.bus = bus;
  }
  void FireOpen(const std::string& name) {
    bus->Fire<OpenUIFormSuccessEventArgs>(OpenUIFormSuccessEventArgs(name));
  }
};

TEST_F(EventTest, TwiceSubscribedOnceRemovedRunsOnce) {
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnOpen});
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnOpen});
  FireOpen("A");
  // The list keeps duplicates, and one removal takes out one entry: "A" is heard twice and "B"
  // once.
  bus->UnSubscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnOpen});
  FireOpen("B");
  EXPECT_EQ(r.log, (std::vector<std::string>{"open A", "open A", "open B"}));
}

TEST_F(EventTest, RemovingWhatWasNeverAddedChangesNothing) {
  bus->UnSubscription<GamePauseEventArgs>({&r, &Recorder::OnBase});  // no entry yet
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnOpen});
  // The object matches but the method does not, so the OnOpen entry stays.
  bus->UnSubscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnClose});
  FireOpen("A");
  bus->Fire<GamePauseEventArgs>(GamePauseEventArgs());  // no subscriber: nothing, no error
  EXPECT_EQ(r.log, (std::vector<std::string>{"open A"}));
}

TEST_F(EventTest, KeyIsTheClassNamedAtTheCall) {
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnOpen});
  bus->Subscription<UIFormEventArgs>({&r, &Recorder::OnBase});
  bus->Subscription<CloseUIFormSuccessEventArgs>({&r, &Recorder::OnClose});
  // Firing the derived class does not reach the handler kept under its base class UIFormEventArgs;
  // "open A" is the only line logged.
  FireOpen("A");
  OpenUIFormSuccessEventArgs payload("B");
  bus->Fire<UIFormEventArgs>(payload);  // the named class decides, not the payload's own
  EXPECT_EQ(r.log, (std::vector<std::string>{"open A", "base"}));
  bus->Fire<InputManagerDisableChangedEventArgs>(
      InputManagerDisableChangedEventArgs(true));  // plain payloads too
}

TEST_F(EventTest, SelfRemovalDuringAFireLetsTheOthersRun) {
  Recorder other;
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::OnceOnly});
  bus->Subscription<OpenUIFormSuccessEventArgs>({&other, &Recorder::OnOpen});
  // OnceOnly takes itself out of the list while this fire is going through it. The handler after
  // it must still hear "A", and the second fire then finds it alone.
  FireOpen("A");
  FireOpen("B");
  EXPECT_EQ(r.log, (std::vector<std::string>{"once"}));
  EXPECT_EQ(other.log, (std::vector<std::string>{"open A", "open B"}));
}

TEST_F(EventTest, AThrowingHandlerStopsLaterHandlersOfThatFireOnly) {
  Recorder before, after;
  bus->Subscription<OpenUIFormSuccessEventArgs>({&before, &Recorder::OnOpen});
  bus->Subscription<OpenUIFormSuccessEventArgs>({&r, &Recorder::Throws});
  bus->Subscription<OpenUIFormSuccessEventArgs>({&after, &Recorder::OnOpen});
  // Handlers run in the order they subscribed: before, r, after. The exception leaves through Fire
  // to the caller, so after is not reached, and the subscriptions survive it, since "B" fails in
  // the same way.
  EXPECT_THROW(FireOpen("A"), std::runtime_error);
  EXPECT_THROW(FireOpen("B"), std::runtime_error);
  EXPECT_EQ(before.log, (std::vector<std::string>{"open A", "open B"}));
  EXPECT_TRUE(after.log.empty());
}

TEST_F(EventTest, TheKeptBusDoesNotGrowWithEachLoadedScene) {
  auto& list = EventComponent::Pool()[std::type_index(typeid(GamePauseEventArgs))];
  SceneListener* last = nullptr;
  engine::Scene* previous = nullptr;
  for (int i = 0; i < 6; ++i) {
    engine::Scene& scene = world.CreateScene("Level" + std::to_string(i));
    world.SetActiveScene(scene);
    last = world.CreateObject("listener")->AddComponent<SceneListener>();
    // The old scene goes after the new listener has subscribed, so its entry can stay behind as a
    // dead one. The limit of 2 therefore allows one live and one dead entry; without any clearing
    // the list would reach 6.
    if (previous) world.UnloadScene(*previous);
    previous = &scene;
    EXPECT_LE(list.size(), 2u) << "after scene " << i;
  }
  // Subscribing clears out dead entries: the one left by Level4 must be gone, or the size would be
  // 3.
  bus->Subscription<GamePauseEventArgs>({&r, &Recorder::OnBase});
  EXPECT_EQ(list.size(), 2u);  // the live listener and the recorder
  bus->Fire<GamePauseEventArgs>(GamePauseEventArgs());
  EXPECT_EQ(last->heard, 1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"base"}));
}

// The subscriptions are in the static Pool(), not in one component, so a handler is reached
// through whichever bus the accessor answers with.
TEST_F(EventTest, PoolIsSharedByEveryBusAndTheBusKeepsItsTree) {
  bus->Subscription<GameStartEventArgs>({&r, &Recorder::OnBase});
  EXPECT_EQ(bus->object().scene(), &world.keptScene());
  // A second bus of a reloaded entry scene removes itself; the kept one and its handlers stay.
  engine::Ref<engine::Object> dup(world.CreateObject("bus again"));
  dup->AddComponent<EventComponent>();
  EXPECT_FALSE(dup);
  GameEntry::Event()->Fire<GameStartEventArgs>(GameStartEventArgs());
  EXPECT_EQ(r.log, (std::vector<std::string>{"base"}));
}

}  // namespace
