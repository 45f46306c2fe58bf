// Delegate identity and the value semantics of multicast lists.
#include "engine/events/delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

using namespace engine;

namespace {

// Fires multicast lists whose handlers append tagged text to a shared log, then compares that log
// with the calls expected. The handlers own neither the log nor the list they point to, so both
// must outlive the firing. Those that add or remove entries in the middle of a fire need the list
// pointer set. The last test uses a component in a world instead, because there the handler's
// lifetime decides whether it is called.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  Multicast<int>* list = nullptr;
  void On(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "-other" + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + "-leaving" + std::to_string(v));
    list->Remove({this, &Listener::RemoveSelf});
  }
  void AddOther(int v) {
    log->push_back(name + "-adding" + std::to_string(v));
    list->Add({this, &Listener::On});
  }
  void Throw(int) { throw std::runtime_error("handler boom"); }
};

class Target : public Behaviour {
  ENGINE_TYPE(Target, Behaviour)
 public:
  int calls = 0;
  void On(int) { ++calls; }
};

TEST(Delegate, SameObjectAndMethodAreEqualWhateverTheCopy) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Delegate<void(int)> d1(&a, &Listener::On), d2(&a, &Listener::On);
  EXPECT_TRUE(d1 == d2);
  EXPECT_FALSE(d1 == Delegate<void(int)>(&b, &Listener::On));
  EXPECT_FALSE(d1 == Delegate<void(int)>(&a, &Listener::Other));
  int seen = 0;
  auto lambda = [&seen](int v) { seen = v; };
  Delegate<void(int)> l1(lambda), l2(lambda);
  EXPECT_FALSE(l1 == l2);  // two wrappings of a lambda are two callbacks
  // Copying a delegate keeps its identity, even for a lambda; only wrapping it anew makes a
  // different callback.
  Delegate<void(int)> copy = l1;
  EXPECT_TRUE(copy == l1);
}

TEST(Multicast, RemovalTakesTheMostRecentEqualRegistration) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Multicast<int> m;
  m.Add({&a, &Listener::On});
  m.Add({&b, &Listener::On});
  m.Add({&a, &Listener::On});
  m.Remove({&a, &Listener::On});
  m(1);
  // The list was a, b, a. Removing the last a leaves a, b; removing the first would have logged b1
  // before a1.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
  m.Remove({&a, &Listener::Other});  // never added: unchanged
  EXPECT_EQ(m.size(), 2u);
}

// Past a few dozen registrations the list finds them through its index and leaves holes behind
// removals: the same answers as a short list.
TEST(Multicast, ALongListKeepsOrderAndRemovesTheMostRecentRegistration) {
  std::vector<std::string> log;
  std::vector<Listener> ls;
  for (int i = 0; i < 100; ++i) ls.push_back({&log, std::to_string(i)});
  Multicast<int> m;
  for (auto& l : ls) m.Add({&l, &Listener::On});
  m.Add({&ls[3], &Listener::On});  // 3 again, last
  for (int i = 0; i < 100; i += 2) m.Remove({&ls[size_t(i)], &Listener::On});
  m.Remove({&ls[3], &Listener::On});     // the later registration goes, the first stays
  m.Remove({&ls[0], &Listener::Other});  // never added
  EXPECT_EQ(m.size(), 50u);
  m(7);
  std::vector<std::string> expected;
  for (int i = 1; i < 100; i += 2) expected.push_back(std::to_string(i) + "7");
  EXPECT_EQ(log, expected);
  for (int i = 1; i < 100; i += 2) m.Remove({&ls[size_t(i)], &Listener::On});
  EXPECT_TRUE(m.empty());
  log.clear();
  m(8);
  EXPECT_TRUE(log.empty());
  m.Add({&ls[5], &Listener::On});
  m(9);
  EXPECT_EQ(log, (std::vector<std::string>{"59"}));
}

TEST(Multicast, AFireCallsTheListAsItWasWhenItBegan) {
  std::vector<std::string> log;
  Multicast<int> m;
  Listener leaver{&log, "l", &m}, adder{&log, "x", &m}, after{&log, "z"};
  m.Add({&leaver, &Listener::RemoveSelf});
  m.Add({&adder, &Listener::AddOther});
  m.Add({&after, &Listener::On});
  m(1);
  // The leaver is already off the list and a new entry is on it, yet this fire still reaches z and
  // does not call the new one.
  EXPECT_EQ(log, (std::vector<std::string>{"l-leaving1", "x-adding1", "z1"}));
  log.clear();
  m(2);
  // The list is now adder, z and the added On, hence x2 at the end. The entry added during this
  // fire would first run in a third.
  EXPECT_EQ(log, (std::vector<std::string>{"x-adding2", "z2", "x2"}));
}

TEST(Multicast, ACopyKeepsItsOwnListWhateverChangesAfterwards) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  Multicast<int> m;
  m.Add({&a, &Listener::On});
  m.Add({&b, &Listener::On});
  Multicast<int> copy = m;
  m.Add({&c, &Listener::On});
  copy.Remove({&a, &Listener::On});
  Multicast<int> unchanged = m;
  m.Remove({&b, &Listener::On});
  m(1);
  copy(2);
  unchanged(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "b2", "a3", "b3", "c3"}));
}

TEST(Multicast, ChangesMadeDuringAFireReachOnlyLaterFiresEvenWhenRepeated) {
  // A handler that adds and removes several times within one fire; the fire under way sees none of it.
  std::vector<std::string> log;
  Multicast<int> m;
  Listener x{&log, "x"}, y{&log, "y"};
  auto churn = [&](int v) {
    log.push_back("churn" + std::to_string(v));
    for (int i = 0; i < 3; ++i) m.Add({&x, &Listener::On});
    m.Remove({&x, &Listener::On});
    m.Remove({&y, &Listener::On});
  };
  m.Add({&y, &Listener::On});
  m.Add(Multicast<int>::Callback(churn, &log));
  m.Add({&y, &Listener::On});
  m(1);
  EXPECT_EQ(log, (std::vector<std::string>{"y1", "churn1", "y1"}));
  log.clear();
  m.Clear();
  m(2);
  EXPECT_TRUE(log.empty());
}

TEST(Multicast, AThrowingHandlerStopsThatFireOnly) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, t{&log, "t"}, b{&log, "b"};
  Multicast<int> m;
  m.Add({&a, &Listener::On});
  m.Add({&t, &Listener::Throw});
  m.Add({&b, &Listener::On});
  EXPECT_THROW(m(1), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  EXPECT_THROW(m(2), std::runtime_error);
  // b is never reached, but the list itself is intact, so a runs again.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
}

TEST(Multicast, HandlersOfDestroyedComponentsAreSkipped) {
  World world;
  Target* t = world.CreateObject("t")->AddComponent<Target>();
  Multicast<int> m;
  m.Add({t, &Target::On});
  m(1);
  world.Destroy(&t->object());
  m(2);  // still in memory until the frame's safe point, but gone for callbacks
  EXPECT_EQ(t->calls, 1);
  world.Step();
  // The component may be freed by now, so t must not be read any more; the call just has to pass
  // over the dead entry.
  m(3);
}

// A list that outlives its subscribers (a manager kept across loads) sheds their dead entries the
// next time it is changed, however that change is made.
TEST(Multicast, AChangeDropsTheHandlersOfDestroyedComponents) {
  for (bool byRemove : {false, true}) {
    SCOPED_TRACE(byRemove ? "changed by a removal" : "changed by an addition");
    World world;
    Multicast<int> m;
    std::vector<Target*> gone;
    for (int i = 0; i < 25; ++i) {  // long enough for the list's index
      gone.push_back(world.CreateObject("gone" + std::to_string(i))->AddComponent<Target>());
      m.Add({gone.back(), &Target::On});
      m.Add({gone.back(), &Target::On});
    }
    Target* kept = world.CreateObject("kept")->AddComponent<Target>();
    m.Add({kept, &Target::On});
    for (Target* t : gone) world.Destroy(&t->object());
    world.Step();
    EXPECT_EQ(m.size(), 51u);  // nothing changed the list yet

    Target* late = world.CreateObject("late")->AddComponent<Target>();
    if (byRemove) {
      m.Add({late, &Target::On});  // prunes too; the removal below must take only the live one
      m.Add({late, &Target::On});
      m.Remove({late, &Target::On});
      EXPECT_EQ(m.size(), 2u);
    } else {
      m.Add({late, &Target::On});
      EXPECT_EQ(m.size(), 2u);
    }
    m(1);
    EXPECT_EQ(kept->calls, 1);
    EXPECT_EQ(late->calls, 1);
  }
}

TEST(Multicast, PruningDuringAFireLeavesThatFireItsList) {
  // A handler destroys a later subscriber and then changes the list: the fire under way still holds
  // the dead entry (and skips it), a copy keeps its own list, and the next fire sees neither.
  World world;
  Multicast<int> m;
  Target* first = world.CreateObject("first")->AddComponent<Target>();
  Target* doomed = world.CreateObject("doomed")->AddComponent<Target>();
  Target* added = world.CreateObject("added")->AddComponent<Target>();
  std::vector<std::string> log;
  m.Add({first, &Target::On});
  m.Add(Multicast<int>::Callback(
      [&](int) {
        world.Destroy(&doomed->object());
        m.Add({added, &Target::On});
        log.push_back("size " + std::to_string(m.size()));
      },
      &log));
  m.Add({doomed, &Target::On});
  Multicast<int> copy = m;
  m(1);
  EXPECT_EQ(log, (std::vector<std::string>{"size 3"}));
  EXPECT_EQ(doomed->calls, 0);
  EXPECT_EQ(added->calls, 0);
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_EQ(first->calls, 1);
}

}  // namespace
