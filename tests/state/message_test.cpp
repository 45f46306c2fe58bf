// The player-message queue, the notice channel and the message assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "state/message/MessageObject.h"
#include "state/message/MessageRegister.h"
#include "state/message/MessageSystem.h"

namespace {

// A value of another type gives the fallback text instead of throwing, so a wrong type shows up as
// a readable mismatch in the comparison.
std::string Text(const engine::Value& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : "<not text>";
}

// The queue belongs to the current world, and the fixture builds a new world for each test, so
// messages do not carry over. popped stays empty until a test calls ListenToPops.
struct MessageTest : ::testing::Test {
  engine::World world;
  std::vector<std::string> popped;
  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterMessageTypes();
  }
  void OnPoped(const engine::Value& v) { popped.push_back(Text(v)); }
  // Opt-in, because NextMessage takes a message off the queue only when somebody listens for pops.
  void ListenToPops() {
    MessageSystem::OnMessagePoped().Add(
        engine::Delegate<void(const engine::Value&)>([this](const engine::Value& v) { OnPoped(v); }));
  }
};

TEST_F(MessageTest, MessagesComeOutInTheOrderPushedAndEachPushIsAnnouncedAfterQueueing) {
  // The queue size is sampled inside the announcement. Sizes 1 and 2 mean the message is already
  // queued when listeners run; announcing first would give 0 and 1.
  std::vector<size_t> queuedWhenAnnounced;
  MessageSystem::OnMessagePushed().Add(engine::Delegate<void(const engine::Value&)>(
      [&](const engine::Value&) { queuedWhenAnnounced.push_back(MessageSystem::MsgQueue().size()); }));
  ListenToPops();
  MessageSystem::PushMessage(std::string("第一条"));
  MessageSystem::PushMessage(std::string("<color=red>第二条</color>"));
  EXPECT_EQ(queuedWhenAnnounced, (std::vector<size_t>{1, 2}));
  MessageSystem::NextMessage();
  MessageSystem::NextMessage();
  EXPECT_EQ(popped, (std::vector<std::string>{"第一条", "<color=red>第二条</color>"}));
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  // An empty queue hands out nothing.
  MessageSystem::NextMessage();
  EXPECT_EQ(popped.size(), 2u);
}

TEST_F(MessageTest, WithoutAPopListenerTheMessageStaysQueuedForLater) {
  MessageSystem::PushMessage(std::string("稍后再看"));
  MessageSystem::NextMessage();
  // The call above found no listener, so it had to leave the message in place. The second
  // NextMessage then delivers it.
  ASSERT_EQ(MessageSystem::MsgQueue().size(), 1u);
  ListenToPops();
  MessageSystem::NextMessage();
  EXPECT_EQ(popped, (std::vector<std::string>{"稍后再看"}));
}

TEST_F(MessageTest, NoticesGoOnlyToListenersAndAreNeverKept) {
  // Pushed before anybody listens. The listener added below hears one notice, not two, so an
  // earlier notice is not replayed.
  MessageSystem::PushNotify({std::string("没人在听")});
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  std::vector<MessageSystem::Notify> heard;
  MessageSystem::OnNotifyPushed().Add(engine::Delegate<void(const MessageSystem::Notify&)>(
      [&](const MessageSystem::Notify& n) { heard.push_back(n); }));
  MessageSystem::PushNotify({std::string("获得\n钥匙")});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(Text(heard[0].at(0)), "获得\n钥匙");
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
}

TEST_F(MessageTest, EachWorldStartsWithAnEmptyQueue) {
  MessageSystem::PushMessage(std::string("旧的"));
  {
    // The static queue accessor follows the newest living world. The inner scope matters: when it
    // ends, the first world is current again and its message is back.
    engine::World other;
    EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  }
  EXPECT_EQ(MessageSystem::MsgQueue().size(), 1u);
}

TEST_F(MessageTest, PushMsgTurnsBackslashNIntoLineBreaksOnly) {
  MessageObject message;
  // In source spelling, "a\\nb" is the four characters a, backslash, n, b and must come out as
  // three. In "a\\\\nb" there are two backslashes: the first stays and the second joins the n as a
  // line break.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\\nb", "a\nb"},
      {"\\n\\n", "\n\n"},
      {"a\\tb\\", "a\\tb\\"},  // other escapes and a trailing backslash stay
      {"a\\\\nb", "a\\\nb"},   // the backslash right before n is the one replaced
      {"第一行\\n第二行", "第一行\n第二行"},
  };
  for (const auto& [in, out] : cases) message.PushMsg(in);
  ASSERT_EQ(MessageSystem::MsgQueue().size(), cases.size());
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Text(MessageSystem::MsgQueue().front()), out) << in;
    // Popped directly, since NextMessage would leave the message queued without a pop listener.
    MessageSystem::MsgQueue().pop_front();
  }
}

TEST_F(MessageTest, ItemMessagesPickALineOfTheirOwnListAndAnEmptyListPushesNothing) {
  ItemMessageObject item;
  // Item lines get the same backslash replacement as PushMsg, so this one must arrive with a real
  // line break.
  item.addItemMessage = {"拿到了\\n一把钥匙", "钥匙到手"};
  item.useItemMessage = {"用掉了"};
  engine::Random::Get().Seed(7);
  std::vector<std::string> seen;
  // The fixed seed makes the draws repeatable, and forty of them give both lines ample room to
  // turn up.
  for (int i = 0; i < 40; ++i) item.RandomPushAddMsg();
  for (const engine::Value& v : MessageSystem::MsgQueue()) seen.push_back(Text(v));
  // Both lines turn up, and nothing else does.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "拿到了\n一把钥匙"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "钥匙到手"), seen.end());
  for (const std::string& s : seen) EXPECT_TRUE(s == "拿到了\n一把钥匙" || s == "钥匙到手") << s;
  // Emptied so that the size check below counts just the use and reduce calls.
  MessageSystem::MsgQueue().clear();
  item.RandomPushUseMsg();
  item.RandomPushReduceMsg();  // empty list
  ASSERT_EQ(MessageSystem::MsgQueue().size(), 1u);
  EXPECT_EQ(Text(MessageSystem::MsgQueue().front()), "用掉了");
}

TEST_F(MessageTest, ContentCallsPushMsgThroughABoundEvent) {
  auto* asset = static_cast<ItemMessageObject*>(
      engine::Assets::Get()
          .Parse({{"type", "ItemMessageObject"}, {"addItemMessage", {"捡到\\n硬币"}}}, "test item messages",
                 nullptr)
          .release());
  // release() gave up ownership of the parsed asset, so this pointer takes it over and frees it
  // when the test ends.
  std::unique_ptr<ItemMessageObject> owned(asset);
  const engine::TypeInfo& type = ItemMessageObject::StaticType();
  const engine::MethodInfo* push = type.FindMethod("PushMsg");
  const engine::MethodInfo* random = type.FindMethod("RandomPushAddMsg");
  ASSERT_TRUE(push && random);
  const engine::Value args[] = {engine::Value(std::string("直接\\n推送"))};
  push->call(*asset, args);
  // With a single line in the list the random pick has one possible result.
  random->call(*asset, {});
  ASSERT_EQ(MessageSystem::MsgQueue().size(), 2u);
  EXPECT_EQ(Text(MessageSystem::MsgQueue()[0]), "直接\n推送");
  EXPECT_EQ(Text(MessageSystem::MsgQueue()[1]), "捡到\n硬币");
}

}  // namespace
