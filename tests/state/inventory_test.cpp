// The inventory: stacks and their limits, the add, reduce and use notices, the exact-amount question,
// restores, use options gated by conditions, and the designer-bound package.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/InventoryPackage.h"
#include "state/inventory/ItemStack.h"
#include "state/inventory/ItemUsableConfig.h"
#include "state/inventory/Register.h"

namespace {

using Lines = std::vector<std::string>;

using InventoryTestSource = engine::MemorySource;  // test content held in memory

// A journal that is itself an asset, so events in JSON can target it by path. The C++ handlers
// write to the same lines, which makes the order between an item's own event and the inventory's
// notices visible.
class InventoryTrace final : public engine::Asset {
  ENGINE_TYPE(InventoryTrace, engine::Asset)
 public:
  Lines lines;
  void Note(std::string what) { lines.push_back(std::move(what)); }
};

struct InventoryTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<InventoryTestSource> source = std::make_shared<InventoryTestSource>();
  InventoryTrace* trace = nullptr;
  InventoryManager* inventory = nullptr;
  std::vector<std::shared_ptr<ItemStack>> reduced;  // what reduce notices carried, kept past the notice

  // Types are registered before any content is loaded, since each JSON text names its type and the
  // loader has to know it. The trace, the item type and the package are then in place before a
  // test makes items that refer to them.
  InventoryTest() {
    engine::RegisterEngineTypes();
    RegisterConditionTypes();
    RegisterInventoryTypes();
    engine::Types::Register<InventoryTrace>();
    engine::Types::Method<InventoryTrace>("Note", &InventoryTrace::Note);
    engine::Assets::Get().SetSource(source);
    Put("trace", R"({"type":"InventoryTrace"})");
    trace = engine::Assets::Get().Load<InventoryTrace>("trace");
    Put("types/tool", R"({"type":"InventoryItemType","typeName":"工具","canDiscard":true,"canUse":true})");
    Put("package", R"({"type":"InventoryPackage"})");
    inventory = InventoryManager::Instance();
    // Builds one handler per notice. Only the pointer to the word is captured, which is enough
    // because string literals live as long as the program. The amount is read while the notice
    // runs, so a line shows the stack as the handler saw it.
    auto note = [this](const char* what) {
      return [this, what](std::shared_ptr<ItemStack> s) {
        trace->Note(std::string(what) + " " + s->Item()->itemName + " x" + std::to_string(s->Amount()));
      };
    };
    inventory->ONItemAdd().Add(note("add"));
    inventory->ONItemUse().Add(note("use"));
    inventory->ONItemReduce().Add(note("reduce"));
    inventory->ONItemReduce().Add([this](std::shared_ptr<ItemStack> s) { reduced.push_back(std::move(s)); });
  }

  // Adds the .json ending, which Load calls and references between assets leave out.
  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  // Writes an item's JSON and loads it. The extra text is pasted straight after the maxAmount
  // number, so it must be empty or begin with a comma. The default limit of -1 means no limit.
  InventoryItem* Item(const std::string& name, int maxAmount = -1, const std::string& extra = "") {
    Put("items/" + name, R"({"type":"InventoryItem","itemName":")" + name +
                             R"(","itemType":"types/tool","maxAmount":)" + std::to_string(maxAmount) + extra +
                             "}");
    InventoryItem* item = engine::Assets::Get().Load<InventoryItem>("items/" + name);
    EXPECT_NE(item, nullptr);
    return item;
  }
  InventoryPackage& package() { return inventory->Package(); }
  Lines& lines() { return trace->lines; }
  // Reads a designer event from JSON, as content would hold it.
  engine::BoundEvent Event(const std::string& calls) {
    // The list is wrapped in an object because the archive reads a value by its key.
    engine::Json j = engine::Json::parse("{\"calls\":" + calls + "}");
    engine::BoundEvent event;
    engine::Archive a = engine::Archive::Reader(j, nullptr, "test");
    a("calls", event);
    return event;
  }
};

TEST_F(InventoryTest, AddingRespectsTheLimitButAlwaysAnnounces) {
  struct Row {
    int maxAmount;
    uint32_t expected;
  };
  // Four adds against each limit: 3 stops at 3 and 1 at 1, while -1 and 0 both mean no limit and
  // reach 4.
  const Row rows[] = {{3, 3}, {-1, 4}, {0, 4}, {1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE("limit " + std::to_string(row.maxAmount));
    inventory->ClearAllItem();
    lines().clear();
    // The limit is part of the name, as in "key3", so each row has its own asset path and cannot
    // meet an item loaded with another limit.
    InventoryItem* key = Item("key" + std::to_string(row.maxAmount), row.maxAmount);
    for (int i = 0; i < 4; ++i) inventory->AddItem(key);
    ASSERT_EQ(package().Count(), 1);
    EXPECT_EQ(package().Items()[0]->Amount(), row.expected);
    // All four adds are announced, even those a full stack did not take, so a handler cannot count
    // items by counting notices.
    EXPECT_EQ(lines().size(), 4u);
  }
}

TEST_F(InventoryTest, StacksKeepTheOrderInWhichItemsWereFirstAdded) {
  InventoryItem* a = Item("a");
  InventoryItem* b = Item("b");
  inventory->AddItem(b);
  inventory->AddItem(a);
  // A repeat raises the existing stack and does not move it to the end.
  inventory->AddItem(b);
  ASSERT_EQ(package().Count(), 2);
  EXPECT_EQ(package().Items()[0]->Item(), b);
  EXPECT_EQ(package().Items()[0]->Amount(), 2u);
  EXPECT_EQ(package().Items()[1]->Item(), a);
}

TEST_F(InventoryTest, ReducingTheLastOneRemovesTheStackAndTheNoticeStillCarriesIt) {
  InventoryItem* key = Item("key");
  inventory->AddItem(key);
  inventory->AddItem(key);
  lines().clear();
  inventory->ReduceItem(key);
  EXPECT_EQ(package().Items().at(0)->Amount(), 1u);
  inventory->ReduceItem(key);
  EXPECT_EQ(package().Count(), 0);
  // The two lines look alike but differ in meaning. The first reduction went from 2 to 1; the
  // second removed the stack, whose amount stays at 1 and does not drop to 0. Only the inventory
  // tells whether any are left.
  EXPECT_EQ(lines(), (Lines{"reduce key x1", "reduce key x1"}));
  // The removed stack outlives its notice for whoever kept it, and still reads its amount.
  ASSERT_EQ(reduced.size(), 2u);
  EXPECT_EQ(reduced[1]->Amount(), 1u);
  EXPECT_EQ(reduced[1]->Item(), key);
  EXPECT_FALSE(inventory->HasItem(key));
  // Nothing carried, or another item: no notice.
  inventory->ReduceItem(key);
  inventory->AddItem(Item("other"));
  lines().clear();
  inventory->ReduceItem(key);
  inventory->ReduceItem(nullptr);
  EXPECT_TRUE(lines().empty());
}

TEST_F(InventoryTest, AReduceHandlerThatChangesTheInventoryDoesNotInvalidateTheStackItWasGiven) {
  InventoryItem* key = Item("key");
  inventory->AddItem(key);
  uint32_t seen = 0;
  // The handler empties the inventory in the middle of the notice. Its shared pointer keeps the
  // old stack alive, so the amount can still be read after the package has let go of it.
  inventory->ONItemReduce().Add([&](std::shared_ptr<ItemStack> s) {
    inventory->ClearAllItem();
    inventory->AddItem(key);  // a new stack for the same item
    seen = s->Amount();
  });
  inventory->ReduceItem(key);
  EXPECT_EQ(seen, 1u);
  // The old stack is still held in reduced, so its address cannot have been reused and differing
  // pointers do mean a new stack.
  EXPECT_NE(package().Items().at(0), reduced.at(0));
}

TEST_F(InventoryTest, HasItemWithAnAmountMeansExactlyThatMany) {
  InventoryItem* key = Item("key");
  inventory->AddItem(key);
  inventory->AddItem(key);
  EXPECT_TRUE(inventory->HasItem(key));
  EXPECT_TRUE(inventory->HasItem(key, 2));
  // Two are carried, so asking for 1 is false: the amount is compared for equality and is not a
  // minimum.
  EXPECT_FALSE(inventory->HasItem(key, 1));
  EXPECT_FALSE(inventory->HasItem(nullptr));
  // Zero does not serve as a test for absence. An item without a stack gives false whatever the
  // amount asked for.
  EXPECT_FALSE(inventory->HasItem(Item("other"), 0));
  engine::LogCapture log;
  EXPECT_FALSE(inventory->HasItem(key, -2));
  EXPECT_TRUE(log.Contains("negative amount"));
}

TEST_F(InventoryTest, UsingRaisesTheItemsEventThenTheNoticeAndConsumesNothing) {
  InventoryItem* lamp =
      Item("lamp", -1, R"(,"onUseEvent":[{"target":"trace","method":"Note","args":["lit"]}])");
  inventory->UseItem(lamp);  // not carried: nothing
  EXPECT_TRUE(lines().empty());
  inventory->AddItem(lamp);
  lines().clear();
  // Using the item directly also goes through the inventory. Its own event writes "lit" first,
  // then the use notice follows, and the amount stays at 1.
  lamp->Use();
  EXPECT_EQ(lines(), (Lines{"lit", "use lamp x1"}));
  EXPECT_EQ(package().Items().at(0)->Amount(), 1u);
}

TEST_F(InventoryTest, RestoringAddsQuietlyWithoutLimitAndRefusesImpossibleAmounts) {
  InventoryItem* key = Item("key", 3);
  InventoryItem* coin = Item("coin", 3);
  inventory->AddItem(key);
  inventory->AddItem(key);
  lines().clear();
  // The stack holds 2 from the adds above, and the restore neither replaces that with 5 nor adds
  // to it.
  inventory->InitItem(key, 5);   // already carried: unchanged
  inventory->InitItem(coin, 7);  // no limit on a restore
  EXPECT_EQ(package().Items().at(0)->Amount(), 2u);
  EXPECT_EQ(package().Items().at(1)->Amount(), 7u);
  engine::LogCapture log;
  InventoryItem* bad = Item("bad");
  inventory->InitItem(bad, -1);
  inventory->InitItem(bad, 0);
  // One more than 32 bits can hold: 4294967296 would turn into 0 if it were simply narrowed to the
  // stack's unsigned amount. The wider parameter lets the restore see and refuse it.
  inventory->InitItem(bad, int64_t(UINT32_MAX) + 1);
  EXPECT_EQ(log.Count("cannot be restored"), 3);
  EXPECT_FALSE(inventory->HasItem(bad));
  EXPECT_TRUE(lines().empty());
}

TEST_F(InventoryTest, AStackCannotBeMadeWithoutAnItem) {
  // Caught by hand instead of with EXPECT_THROW, because the parameter name inside the exception
  // is checked as well.
  try {
    ItemStack::Create(nullptr, 2);
    FAIL() << "no exception";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "item");
    EXPECT_NE(std::string(e.what()).find("item"), std::string::npos);
  }
  EXPECT_THROW(ItemStack(nullptr), std::invalid_argument);
  // Starts at zero to show the lower end: the amount is unsigned, and a reduction below 0 would
  // wrap round to a huge number if it were not held there.
  ItemStack s(Item("key", 2), 0);
  s.ReduceCount();
  EXPECT_EQ(s.Amount(), 0u);
  // Three adds against a limit of 2 go 1, 2, 2, so the stack itself keeps the limit, without help
  // from the inventory.
  s.AddCount();
  s.AddCount();
  s.AddCount();
  EXPECT_EQ(s.Amount(), 2u);
}

TEST_F(InventoryTest, ContentGivesTakesUsesAndTestsItemsThroughThePackage) {
  InventoryItem* key =
      Item("key", -1, R"(,"onUseEvent":[{"target":"trace","method":"Note","args":["turned"]}])");
  Put("cond/twoKeys", R"({"type":"ConditionConfig","conditions":[
      {"type":0,"callback":{"target":"package","method":"HasItemAmount","args":["items/key",2]}}]})");
  // With "value" set to false the condition holds when HasItem answers false, that is, while no
  // key is carried.
  Put("cond/noKey", R"({"type":"ConditionConfig","conditions":[
      {"type":0,"callback":{"target":"package","method":"HasItem","args":["items/key"]},"value":false}]})");
  auto* twoKeys = engine::Assets::Get().Load<ConditionConfig>("cond/twoKeys");
  auto* noKey = engine::Assets::Get().Load<ConditionConfig>("cond/noKey");
  ASSERT_TRUE(twoKeys && noKey);
  EXPECT_TRUE(noKey->Result());
  // Works on the package asset by path, and the conditions and the inventory see the result, so
  // all of them share one package.
  Event(R"([{"target":"package","method":"AddItem","args":["items/key"]},
            {"target":"package","method":"AddItem","args":["items/key"]}])")
      .Invoke();
  EXPECT_TRUE(twoKeys->Result());
  EXPECT_FALSE(noKey->Result());
  lines().clear();
  Event(R"([{"target":"package","method":"UseItem","args":["items/key"]},
            {"target":"items/key","method":"Use"},
            {"target":"package","method":"ReduceItem","args":["items/key"]}])")
      .Invoke();
  // Using through the package and using through the item leave the same pair of lines. Both show
  // x2 because use takes nothing away; only the reduction brings the amount to 1.
  EXPECT_EQ(lines(), (Lines{"turned", "use key x2", "turned", "use key x2", "reduce key x1"}));
  EXPECT_FALSE(twoKeys->Result());
  EXPECT_TRUE(inventory->HasItem(key, 1));
}

TEST_F(InventoryTest, UseOptionsRunOnlyWhileTheirConditionHolds) {
  InventoryItem* key = Item("key");
  Put("cond/hasKey", R"({"type":"ConditionConfig","conditions":[
      {"type":0,"callback":{"target":"package","method":"HasItem","args":["items/key"]}}]})");
  // Three kinds of option: one without a condition, one that needs the key, and one with neither
  // condition nor action.
  Put("options", R"({"type":"ItemUsableConfig","usableOptions":[
      {"optionName":"看看","action":[{"target":"trace","method":"Note","args":["look"]}]},
      {"optionName":"开门","conditionConfig":"cond/hasKey","action":[{"target":"trace","method":"Note","args":["open"]}]},
      {"optionName":"空"}]})");
  auto* options = engine::Assets::Get().Load<ItemUsableConfig>("options");
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->UsableOptionCount(), 3);
  auto& list = options->UsableOptions();
  for (auto& o : list) o.Use();
  EXPECT_EQ(lines(), Lines{"look"});
  EXPECT_FALSE(list[1].Available());
  inventory->AddItem(key);
  lines().clear();
  // The same option objects are used again without reloading, so the condition is evaluated at
  // each use and not fixed at load time.
  for (auto& o : list) o.Use();
  EXPECT_EQ(lines(), (Lines{"look", "open"}));
  // An option without a condition counts as available even though using it has no effect.
  EXPECT_TRUE(list[2].Available());
}

TEST_F(InventoryTest, TheUseOptionsAreThoseOfTheFirstUsableConfigTheUseEventNames) {
  Put("options", R"({"type":"ItemUsableConfig","usableOptions":[{"optionName":"读"}]})");
  Put("others", R"({"type":"ItemUsableConfig"})");
  // The event calls UsableOptionCount only so that it names a config as its target. The search
  // passes over the trace, which is another type, and stops at "options" before it gets to
  // "others".
  InventoryItem* note = Item("note", -1, R"(,"onUseEvent":[
      {"target":"trace","method":"Note","args":["read"]},
      {"target":"options","method":"UsableOptionCount"},
      {"target":"others","method":"UsableOptionCount"}])");
  EXPECT_EQ(note->UsableConfig(), engine::Assets::Get().Load<ItemUsableConfig>("options"));
  // An item whose use event names no such config has no options, so callers must expect null.
  EXPECT_EQ(Item("plain")->UsableConfig(), nullptr);
  inventory->AddItem(note);
  lines().clear();
  note->Use();  // naming the config in the event is harmless
  EXPECT_EQ(lines(), (Lines{"read", "use note x1"}));
}

}  // namespace
