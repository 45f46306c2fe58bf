// The inventory panel: cells that follow the inventory's notices by stack identity, the selected item's
// detail and buttons, use options gated by conditions, discards with their messages, and the authored panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <variant>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite.h"
#include "extras/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "framework/event/EventComponent.h"
#include "interface/inventoryui/InventoryUIForm.h"
#include "interface/inventoryui/ItemUIGrid.h"
#include "interface/inventoryui/ItemUsableOptionsPanel.h"
#include "interface/inventoryui/Register.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/Register.h"
#include "state/message/MessageRegister.h"
#include "state/message/MessageSystem.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A condition whose answer is a plain field, so a test can open or shut it halfway through. This
// works because loading the same path again hands back the same object: setting open on the loaded
// g/shut changes what the tool's second option is told.
class InvGate final : public ConditionConfig {
  ENGINE_TYPE(InvGate, ConditionConfig)
 public:
  bool open = false;
  bool Result() override { return open; }
  void Reflect(engine::Archive& a) override {
    ConditionConfig::Reflect(a);
    a("open", open);
  }
};

// Records the calls that content makes. The JSON actions below target the asset "trace" and call
// its method by name, so the order of lines is the order in which use events and options ran.
class InvTrace final : public engine::Asset {
  ENGINE_TYPE(InvTrace, engine::Asset)
 public:
  Lines lines;
  void Note(std::string what) { lines.push_back(std::move(what)); }
};

// The in-game procedure turns the inventory's callbacks into bus events; the tests do the same.
template <class Args>
void FireOnBus(std::shared_ptr<ItemStack> stack) {
  // The stack is taken by value, so the shared pointer keeps it alive while the event carries only
  // the raw pointer. The bus is looked up at each firing, not when the bridge is set up, and
  // without one the notice is dropped.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(Args(stack.get()));
}
// Connects the three inventory callbacks to their event types. Without this the panel would hear
// nothing from the inventory, since its cells follow the bus events.
void BridgeInventoryToBus() {
  InventoryManager* inventory = InventoryManager::Instance();
  inventory->ONItemAdd().Add(&FireOnBus<InventoryItemAddEventArgs>);
  inventory->ONItemReduce().Add(&FireOnBus<InventoryItemReduceEventArgs>);
  inventory->ONItemUse().Add(&FireOnBus<InventoryItemUseEventArgs>);
}

// Starts with a comma because it is spliced in right after the form's "type" field. The numbers
// are the object ids of the scene built in Scene(); an entry with no "component" refers to the
// object itself. Replacing this text with an empty string gives a form with no references at all.
const char* kFullPanel = R"(,
  "itemGridRoot":{"object":12},"itemGridUIPrefab":"t/cell",
  "itemImage":{"object":21,"component":"UiImage"},"itemInfoText":{"object":22,"component":"Text"},
  "rootPanel":{"object":11},"itemPanel":{"object":20},
  "closeButton":{"object":13,"component":"Button"},
  "usableOptionsPanel":{"object":30,"component":"ItemUsableOptionsPanel"},
  "useButton":{"object":23,"component":"Button"},"discardButton":{"object":25,"component":"Button"},
  "disSelectButton":{"object":26,"component":"Button"},"useButtonText":{"object":24,"component":"Text"})";

// Runs the panel on content held in memory. The constructor prepares types, assets and the bus; a
// test may then fill the inventory and must call Scene() before using any helper that reads the
// panel, because those dereference it unchecked.
struct InventoryPanelTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<engine::MemorySource> source = std::make_shared<engine::MemorySource>();
  // Null until Scene() has loaded the form.
  InventoryUIForm* panel = nullptr;
  // Texts of the pushed notices, kept apart from the message queue that Messages() reads. An item
  // picked up without a message asset shows here, one with its own message shows there.
  Lines notices;

  // Types are registered before anything is loaded, since the JSON names them by their type
  // string. The bus exists before the scene does, so the form finds it when it is created.
  InventoryPanelTest() {
    engine::RegisterEngineTypes();
    RegisterConditionTypes();
    RegisterInventoryTypes();
    RegisterMessageTypes();
    RegisterInventoryUITypes();
    engine::Types::Register<InvGate>();
    engine::Types::Register<InvTrace>();
    // Makes the method reachable by its name, which the "method":"Note" entries in the JSON need.
    engine::Types::Method<InvTrace>("Note", &InvTrace::Note);
    engine::Assets::Get().SetSource(source);
    world.CreateObject("Bus")->AddComponent<EventComponent>();
    BridgeInventoryToBus();
    // Expects a notice to be a single text. Any other shape is stored as a marker that matches no
    // expected line, and the empty check comes first so that n[0] is not read from an empty
    // notice.
    MessageSystem::OnNotifyPushed().Add([this](const MessageSystem::Notify& n) {
      const std::string* text = n.empty() ? nullptr : std::get_if<std::string>(&n[0]);
      notices.push_back(n.size() == 1 && text ? *text : "(not one text)");
    });
    // Ids inside a template are its own: 2, 3 and 4 are the children of this cell and have nothing
    // to do with the ids of the scene.
    Put("t/cell", R"({"type":"Template","object":{"id":1,"name":"Cell","components":[
        {"type":"UiImage"},
        {"type":"ItemUIGrid","itemImage":{"object":2,"component":"UiImage"},
         "itemNameText":{"object":3,"component":"Text"},"itemAmountText":{"object":4,"component":"Text"}}],
        "children":[{"id":2,"name":"Icon","components":[{"type":"UiImage"}]},
                    {"id":3,"name":"Name","components":[{"type":"Text"}]},
                    {"id":4,"name":"Amount","components":[{"type":"Text"}]}]}})");
    // No option component in the template: the panel adds it.
    Put("t/option",
        R"({"type":"Template","object":{"id":1,"name":"Option","components":[{"type":"UiImage"}]}})");
    Put("trace", R"({"type":"InvTrace"})");
    // Leaves out "open", so the field keeps its default of false and the condition fails.
    Put("g/shut", R"({"type":"InvGate"})");
    Put("g/open", R"({"type":"InvGate","open":true})");
    // Writes the four combinations of the two permissions. For example "use" becomes ty/use with
    // canUse true and canDiscard false, which should show the use button and hide the discard
    // button.
    for (auto [name, use, discard] : {std::tuple{"both", true, true},
                                      {"use", true, false},
                                      {"discard", false, true},
                                      {"none", false, false}})
      Put(std::string("ty/") + name, std::string(R"({"type":"InventoryItemType","canUse":)") +
                                         (use ? "true" : "false") + R"(,"canDiscard":)" +
                                         (discard ? "true" : "false") + "}");
    Put("m/pills", R"({"type":"ItemMessageObject","addItemMessage":["捡到药片"],
        "reduceItemMessage":["扔掉药片"],"useItemMessage":["吃下药片"]})");
    // A message asset without any item lines. An item that has it is expected to stay silent when
    // used or discarded, rather than fall back to the default text.
    Put("m/plain", R"({"type":"MessageObject"})");
    // Four options: one free, one behind the shut gate, one behind the open gate, and one that
    // takes a tool away. At the start the list is therefore 甲, 丙, 丢, and index 1 is 丙; with both
    // gates shut, index 1 is 丢. Tests that pick buttons by index depend on this order.
    Put("o/tool", R"({"type":"ItemUsableConfig","usableOptions":[
        {"optionName":"甲","action":[{"target":"trace","method":"Note","args":["甲"]}]},
        {"optionName":"乙","conditionConfig":"g/shut","action":[{"target":"trace","method":"Note","args":["乙"]}]},
        {"optionName":"丙","conditionConfig":"g/open","action":[{"target":"trace","method":"Note","args":["丙"]}]},
        {"optionName":"丢","action":[{"target":"package","method":"ReduceItem","args":["i/tool"]}]}]})");
    // The package that the manager works on. The 丢 option calls ReduceItem on this asset directly,
    // and the panel must still notice the change.
    Put("package", R"({"type":"InventoryPackage"})");
    // The limit of 1 lets a test add a second key and see the amount stay where it is.
    Item("key", "use", R"(,"maxAmount":1,"itemInfo":"一把钥匙")");
    Item("note", "discard", R"(,"itemInfo":"一页日记")");
    Item("pills", "both", R"(,"userDataObject":"m/pills")");
    Item("plain", "both", R"(,"userDataObject":"m/plain")");
    Item("stone", "none", "");
    // The trace comes first: the options are the first target that is a use-option config.
    Item("tool", "both", R"(,"onUseEvent":[{"target":"trace","method":"Note","args":["用了"]},
        {"target":"o/tool","method":"UsableOptionCount","args":[]}])");
  }

  // Adds the file ending, so callers use the same extensionless path that the JSON references use:
  // "t/cell" is stored as "t/cell.json".
  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  // The extra text is raw JSON and must be empty or start with a comma, as it follows the itemType
  // value. Item("stone", "none", "") gives an item named stone with type ty/none. The name doubles
  // as the last part of the path, so cell texts can be compared with it.
  void Item(const std::string& name, const std::string& type, const std::string& extra) {
    Put("i/" + name, R"({"type":"InventoryItem","itemName":")" + name + R"(","itemType":"ty/)" + type + "\"" +
                         extra + "}");
  }
  // Repeated loads return the same object. Cell() and StackOf() compare items by pointer on that
  // basis, and the icon test changes the loaded item before any cell is made.
  InventoryItem* item(const std::string& name) {
    return engine::Assets::Get().Load<InventoryItem>("i/" + name);
  }
  InventoryManager& inv() { return *InventoryManager::Instance(); }
  InvTrace& trace() { return *engine::Assets::Get().Load<InvTrace>("trace"); }

  // Loads the scene, which creates the form at once; stacks already carried at this point get
  // their cells during creation. A failed assertion here leaves only this helper, not the test
  // that called it.
  void Scene(const std::string& panelFields = kFullPanel) {
    engine::Json scene = engine::Json::parse(R"({"objects":[
      {"id":10,"name":"Inventory","components":[{"type":"InventoryUIForm")" +
                                             panelFields + R"(}],
       "children":[{"id":11,"name":"Root","children":[
         {"id":12,"name":"Grid"},
         {"id":13,"name":"Close","components":[{"type":"UiImage"},{"type":"Button"}]},
         {"id":20,"name":"Detail","children":[
           {"id":21,"name":"Picture","components":[{"type":"UiImage"}]},
           {"id":22,"name":"Info","components":[{"type":"Text"}]},
           {"id":23,"name":"Use","components":[{"type":"UiImage"},{"type":"Button"}],
            "children":[{"id":24,"name":"Label","components":[{"type":"Text"}]}]},
           {"id":25,"name":"Discard","components":[{"type":"UiImage"},{"type":"Button"}]},
           {"id":26,"name":"Back","components":[{"type":"UiImage"},{"type":"Button"}]},
           {"id":30,"name":"Options","components":[
             {"type":"ItemUsableOptionsPanel","root":{"object":31},"usableOptionPrefab":"t/option"}],
            "children":[{"id":31,"name":"List"}]}]}]}]}]})");
    engine::LoadSceneJson(world, "Game", scene, "scenes/Game.json");
    panel = world.FindFirst<InventoryUIForm>(true);
    ASSERT_NE(panel, nullptr);
  }

  // An object of the scene by its id in the file.
  engine::Object* Obj(int id) {
    // Paths are relative to the form's object, so id 10 is the empty path. They repeat the names
    // used in Scene(), and renaming an object there means changing it here too. An id that is not
    // listed throws from at().
    static const std::map<int, const char*> paths = {{10, ""},
                                                     {11, "Root"},
                                                     {12, "Root/Grid"},
                                                     {13, "Root/Close"},
                                                     {20, "Root/Detail"},
                                                     {21, "Root/Detail/Picture"},
                                                     {22, "Root/Detail/Info"},
                                                     {23, "Root/Detail/Use"},
                                                     {24, "Root/Detail/Use/Label"},
                                                     {25, "Root/Detail/Discard"},
                                                     {26, "Root/Detail/Back"},
                                                     {30, "Root/Detail/Options"},
                                                     {31, "Root/Detail/Options/List"}};
    engine::Transform* t = panel->object().transform().Find(paths.at(id));
    return t ? &t->object() : nullptr;
  }
  // Looks at the object's own flag and not at its parents. Shown(20) can be true while the root
  // around the detail is closed, which is why some tests select items without opening the panel. A
  // missing object counts as not shown.
  bool Shown(int id) { return Obj(id) && Obj(id)->activeSelf(); }
  engine::Button* Btn(int id) { return Obj(id)->GetComponent<engine::Button>(); }
  std::string UseLabel() { return panel->useButtonText->text(); }
  ItemUsableOptionsPanel& options() { return *panel->usableOptionsPanel; }
  // Keeps only the plain texts of the queue and skips other kinds of entry. It does not empty the
  // queue, so tests that care about later messages clear it themselves.
  Lines Messages() {
    Lines out;
    for (auto& m : MessageSystem::MsgQueue())
      if (auto* s = std::get_if<std::string>(&m)) out.push_back(*s);
    return out;
  }
  // Each cell as "name xN", in list order.
  Lines Cells() {
    Lines out;
    for (const auto& ref : panel->ItemUIGrids()) {
      ItemUIGrid* g = ref.get();
      // The text comes from the labels, so this checks what the player would read and not what the
      // stack holds. A destroyed cell still in the list shows up as "(gone)" and fails the
      // comparison.
      out.push_back(g ? g->itemNameText->text() + " " + g->itemAmountText->text() : "(gone)");
    }
    return out;
  }
  // Finds the first live cell by item, not by stack. When two stacks of one item have cells, this
  // returns the earlier one.
  ItemUIGrid* Cell(const std::string& name) {
    for (const auto& ref : panel->ItemUIGrids())
      if (ItemUIGrid* g = ref.get(); g && g->Stack()->Item() == item(name)) return g;
    return nullptr;
  }
  // Calls the handler directly, without the event system. It therefore works on cells under a
  // closed root, and says nothing about whether a real tap would reach them.
  void Click(ItemUIGrid* grid) {
    ASSERT_NE(grid, nullptr);
    engine::PointerEventData data;
    grid->OnPointerClick(data);
  }
  Lines OptionLabels() {
    Lines out;
    // Reads the name from the option itself, because buttons made from this fixture's template
    // have no label to read.
    for (const auto& ref : options().OptionButtons())
      out.push_back(ref ? ref->UsableOption()->OptionName() : "(gone)");
    return out;
  }
  // Hands out the stack the inventory itself holds, so a test can set its amount directly or
  // compare it with the one a cell follows. Null when the item is not carried.
  std::shared_ptr<ItemStack> StackOf(const std::string& name) {
    for (const auto& s : inv().Package().items)
      if (s->Item() == item(name)) return s;
    return nullptr;
  }
};

TEST_F(InventoryPanelTest, CreationClosesTheRootBuildsCellsForCarriedStacksAndMarksItInited) {
  inv().InitItem(item("note"), 4);  // a restore raises nothing; creation still shows it
  EXPECT_FALSE(InventoryUIForm::IsInited());
  Scene();
  EXPECT_TRUE(InventoryUIForm::IsInited());
  EXPECT_FALSE(Shown(11));
  EXPECT_FALSE(Shown(20));
  EXPECT_FALSE(Shown(30));
  EXPECT_EQ(Cells(), Lines{"note x4"});
  EXPECT_EQ(Obj(12)->transform().childCount(), 1);
  EXPECT_EQ(options().Parent(), panel);
  EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
  EXPECT_FALSE(panel->IsUsing());
  // The root is already closed, so this press only has to be harmless; the press after opening is
  // the one that proves the wiring.
  Btn(13)->Press();  // close is wired
  panel->OpenUIForm();
  EXPECT_TRUE(Shown(11));
  Btn(13)->Press();
  EXPECT_FALSE(Shown(11));
}

// Follows the cells through adding, using, reducing and replacing stacks. A cell belongs to one
// stack object, and the later half shows what that means when the same item comes back as a new
// stack.
TEST_F(InventoryPanelTest, CellsFollowAddUseAndReduceNoticesByStackIdentity) {
  Scene();
  inv().AddItem(item("key"));
  inv().AddItem(item("key"));  // at its limit of 1: the amount stays, the notice comes again
  EXPECT_EQ(Cells(), Lines{"key x1"});
  EXPECT_EQ(notices, (Lines{"获得\nkey", "获得\nkey"}));
  inv().AddItem(item("pills"));
  inv().AddItem(item("pills"));
  inv().AddItem(item("note"));
  EXPECT_EQ(Cells(), (Lines{"key x1", "pills x2", "note x1"}));
  EXPECT_EQ(Messages(), (Lines{"捡到药片", "捡到药片"}));  // a message asset replaces the notice
  // Two notices for the key and one for the note. The two pills went to the message queue.
  EXPECT_EQ(notices.size(), 3u);
  ItemUIGrid* pills = Cell("pills");
  ASSERT_NE(pills, nullptr);
  EXPECT_EQ(pills->Stack(), StackOf("pills"));
  // The reference turns null when the cell is destroyed, so the end of the cell can be seen
  // without touching the raw pointer.
  engine::Ref<ItemUIGrid> pillsRef(pills);

  // The use notice refreshes the cell of that stack.
  StackOf("pills")->SetAmount(7);
  // The amount was changed behind the panel's back. Seeing x7 proves that the use notice refreshed
  // the cell, and that using took nothing away.
  inv().UseItem(item("pills"));
  EXPECT_EQ(Cells(), (Lines{"key x1", "pills x7", "note x1"}));
  inv().ReduceItem(item("pills"));
  EXPECT_EQ(Cells(), (Lines{"key x1", "pills x6", "note x1"}));
  EXPECT_EQ(pillsRef.get(), pills);
  // With one left, the next reduction ends the stack, so the cell has to go instead of dropping to
  // x0.
  StackOf("pills")->SetAmount(1);
  inv().ReduceItem(item("pills"));
  EXPECT_EQ(Cells(), (Lines{"key x1", "note x1"}));
  EXPECT_EQ(pillsRef.get(), nullptr);
  // The reference is null straight away, but the child count is read only after a step, once the
  // destroyed cell has left its parent.
  world.Step();
  EXPECT_EQ(Obj(12)->transform().childCount(), 2);

  // A new stack of the same item is another stack: it gets its own cell until the panel is opened again.
  engine::Ref<ItemUIGrid> oldKey(Cell("key"));
  // Clearing tells the panel nothing, so the old key and note cells stay. The key added next is a
  // new stack, which gives three cells.
  inv().ClearAllItem();
  inv().AddItem(item("key"));
  EXPECT_EQ(Cells(), (Lines{"key x1", "note x1", "key x1"}));
  EXPECT_NE(panel->ItemUIGrids()[2].get(), oldKey.get());
  inv().ReduceItem(item("note"));  // no longer carried: its notice finds no cell and is ignored
  EXPECT_EQ(Cells().size(), 3u);
  // Opening rebuilds the list from what is carried now: the two stale cells go, and only the new
  // key is left.
  panel->OpenUIForm();
  EXPECT_EQ(Cells(), Lines{"key x1"});
  EXPECT_EQ(oldKey.get(), nullptr);
  EXPECT_EQ(panel->ItemUIGrids()[0]->Stack(), StackOf("key"));
}

TEST_F(InventoryPanelTest, SelectionShowsTheDetailAndTheButtonsItsTypeAllows) {
  struct Case {
    const char* item;
    bool use, discard;
    const char* info;
  };
  // The items are selected one after another with no deselecting between them, so each step also
  // checks that buttons shown for the item before are hidden again. Items without itemInfo must
  // show an empty text, not the previous one.
  const Case cases[] = {{"pills", true, true, ""},
                        {"key", true, false, "一把钥匙"},
                        {"note", false, true, "一页日记"},
                        {"stone", false, false, ""}};
  Scene();
  for (const Case& c : cases) inv().AddItem(item(c.item));
  panel->OpenUIForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Click(Cell(c.item));
    EXPECT_EQ(panel->CurrentSelectGrid(), Cell(c.item));
    EXPECT_TRUE(Shown(20));
    EXPECT_EQ(Shown(23), c.use);
    EXPECT_EQ(Shown(25), c.discard);
    EXPECT_EQ(UseLabel(), "使用物品");
    EXPECT_EQ(panel->itemInfoText->text(), c.info);
  }
  Btn(26)->Press();  // deselect
  EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
  EXPECT_FALSE(Shown(20));
}

TEST_F(InventoryPanelTest, TheIconShowsWholeWithItsPivotAtTheCornerAndAnItemWithoutOneShowsNone) {
  engine::Image pixels;
  pixels.width = 4;
  pixels.height = 2;
  // Four by two pixels with four channels makes 32 bytes, all at 255.
  pixels.pixels.assign(4 * 2 * 4, 255);
  // Set before the item is added, so the cell finds the icon when it is built.
  item("key")->itemIcon = engine::Texture2D::Create(pixels, "keyIcon");
  Scene();
  inv().AddItem(item("key"));
  inv().AddItem(item("note"));
  engine::Sprite* cellSprite = Cell("key")->itemImage->sprite.get();
  ASSERT_NE(cellSprite, nullptr);
  EXPECT_EQ(cellSprite->texture.get(), item("key")->ItemIcon());
  EXPECT_EQ(cellSprite->pixelRect(), glm::vec4(0, 0, 4, 2));
  EXPECT_EQ(cellSprite->pivot, glm::vec2(0, 0));
  EXPECT_EQ(Cell("note")->itemImage->sprite.get(), nullptr);
  Click(Cell("key"));
  EXPECT_EQ(panel->itemImage->sprite.get(), cellSprite);  // one sprite per icon
  Click(Cell("note"));
  EXPECT_EQ(panel->itemImage->sprite.get(), nullptr);
}

// Walks the use button through opening, cancelling and opening again. The button acts on the use
// mark first: while something is in use, a press cancels it, whichever item is selected.
TEST_F(InventoryPanelTest, UseOpensOnlyTheOptionsWhoseConditionHoldsAndTheButtonToggles) {
  Scene();
  inv().AddItem(item("tool"));
  inv().AddItem(item("pills"));
  panel->OpenUIForm();
  Click(Cell("tool"));
  Btn(23)->Press();
  EXPECT_TRUE(panel->IsUsing());
  EXPECT_TRUE(Shown(30));
  EXPECT_EQ(OptionLabels(), (Lines{"甲", "丙", "丢"}));
  EXPECT_EQ(Obj(31)->transform().childCount(), 3);
  EXPECT_EQ(options().OptionButtons()[0]->optionText.get(), nullptr);  // an added component has no label
  EXPECT_EQ(options().OptionButtons()[1]->Panel(), &options());
  EXPECT_EQ(UseLabel(), "取消使用");
  // The item's use event ran once. Its second target is the option config, which writes nothing to
  // the trace.
  EXPECT_EQ(trace().lines, Lines{"用了"});
  EXPECT_EQ(Cells(), Lines({"tool x1", "pills x1"}));  // nothing is consumed

  // Another selection keeps the options and the label.
  Click(Cell("pills"));
  EXPECT_TRUE(panel->IsUsing());
  EXPECT_TRUE(Shown(30));
  EXPECT_EQ(UseLabel(), "取消使用");
  // The pills are selected, yet this press ends the use begun with the tool instead of using the
  // pills.
  Btn(23)->Press();
  EXPECT_FALSE(panel->IsUsing());
  EXPECT_FALSE(Shown(30));
  EXPECT_EQ(UseLabel(), "使用物品");

  // Opening again makes the buttons afresh, with the conditions asked again.
  engine::Assets::Get().Load<InvGate>("g/shut")->open = true;
  Click(Cell("tool"));
  Btn(23)->Press();
  EXPECT_EQ(OptionLabels(), (Lines{"甲", "乙", "丙", "丢"}));
  // Lets the buttons of the first opening disappear before counting, so that 4 means only the new
  // ones.
  world.Step();
  EXPECT_EQ(Obj(31)->transform().childCount(), 4);
  EXPECT_EQ(trace().lines, (Lines{"用了", "用了"}));

  // An item with a message asset and no options: its use line, no options panel.
  Btn(23)->Press();
  Click(Cell("pills"));
  // Picking up the pills has already put a message in the queue, which would otherwise be compared
  // with the use line.
  MessageSystem::MsgQueue().clear();
  Btn(23)->Press();
  EXPECT_TRUE(panel->IsUsing());
  EXPECT_FALSE(Shown(30));
  EXPECT_EQ(Messages(), Lines{"吃下药片"});
}

TEST_F(InventoryPanelTest, AnItemThatCannotBeUsedOnlyMarksTheUse) {
  Scene();
  inv().AddItem(item("note"));
  Click(Cell("note"));
  panel->UnOrUseCurrentItem();  // its button is hidden, but a designer call may still come
  EXPECT_TRUE(panel->IsUsing());
  EXPECT_FALSE(Shown(30));
  EXPECT_TRUE(Messages().empty());
  // Dropping the selection also drops the use mark, so the next call starts with neither.
  panel->DisCurrentSelectGrid();
  EXPECT_FALSE(panel->IsUsing());
  panel->UnOrUseCurrentItem();  // nothing without a selection
  EXPECT_FALSE(panel->IsUsing());
}

TEST_F(InventoryPanelTest, AnOptionRunsWhenItsConditionStillHoldsAndAlwaysClosesTheOptions) {
  Scene();
  inv().AddItem(item("tool"));
  // Two tools are needed: the first 丢 leaves one and the second removes the stack.
  inv().AddItem(item("tool"));
  panel->OpenUIForm();
  Click(Cell("tool"));
  Btn(23)->Press();
  // This is a copy of the list, so its indices stay fixed while the panel changes its own: 0 is 甲,
  // 1 is 丙, 2 is 丢.
  auto buttons = options().OptionButtons();
  ASSERT_EQ(buttons.size(), 3u);
  engine::PointerEventData data;
  buttons[1]->ExecuteUseAction();  // runs without closing
  EXPECT_EQ(trace().lines, (Lines{"用了", "丙"}));
  EXPECT_TRUE(panel->IsUsing());
  // The gate shuts after the button was made. The button is still there, so only asking the
  // condition again at the click can stop the action.
  engine::Assets::Get().Load<InvGate>("g/open")->open = false;
  buttons[1]->OnPointerClick(data);  // asked again: no longer holds
  EXPECT_EQ(trace().lines, (Lines{"用了", "丙"}));
  EXPECT_FALSE(panel->IsUsing());
  EXPECT_FALSE(Shown(30));
  EXPECT_TRUE(Shown(20));
  EXPECT_EQ(UseLabel(), "使用物品");

  Btn(23)->Press();
  ASSERT_EQ(OptionLabels(), (Lines{"甲", "丢"}));
  options().OptionButtons()[0]->OnPointerClick(data);
  // The second 用了 comes from pressing use again, since each opening runs the item's use event.
  EXPECT_EQ(trace().lines, (Lines{"用了", "丙", "用了", "甲"}));

  // An option that takes the last one away: the cell and the detail go while the click is under way.
  Btn(23)->Press();
  options().OptionButtons()[1]->OnPointerClick(data);
  EXPECT_EQ(Cells(), Lines{"tool x1"});
  Btn(23)->Press();
  // Held by reference, because the click destroys the cell and closes the options while this
  // button is still handling it.
  engine::Ref<ItemUsableOptionButton> last = options().OptionButtons()[1];
  last->OnPointerClick(data);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
  EXPECT_FALSE(panel->IsUsing());
  EXPECT_FALSE(Shown(20));
  EXPECT_FALSE(Shown(30));
  world.Step();
  EXPECT_FALSE(inv().HasItem(item("tool")));
}

TEST_F(InventoryPanelTest, DiscardPushesTheItemsMessageBeforeRemovingOne) {
  struct Case {
    const char* item;
    Lines messages;  // of the first discard, the use and the second discard
  };
  // The note cannot be used, so it has two messages and not three. Its default discard text is one
  // string with line breaks, while the pills use the lines of their message asset.
  const Case cases[] = {{"note", {"你将\nnote\n丢弃了", "你将\nnote\n丢弃了"}},
                        {"pills", {"扔掉药片", "吃下药片", "扔掉药片"}},
                        {"plain", {}}};
  Scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    inv().AddItem(item(c.item));
    inv().AddItem(item(c.item));
    // Also clears the use mark that the previous case leaves set, which would otherwise turn this
    // case's use into a cancel.
    panel->OpenUIForm();
    MessageSystem::MsgQueue().clear();
    std::vector<bool> cellWhenPushed;
    // Notes at each push whether the item's cell still exists. For the last discard this is true
    // only if the message goes out before the removal. The delegate has a name so that the same
    // one can be removed below.
    engine::Delegate<void(const MessageSystem::Package&)> probe(
        [&](const MessageSystem::Package&) { cellWhenPushed.push_back(Cell(c.item) != nullptr); });
    MessageSystem::OnMessagePushed().Add(probe);
    Click(Cell(c.item));
    Btn(25)->Press();
    EXPECT_EQ(Cells(), Lines{std::string(c.item) + " x1"});
    EXPECT_EQ(panel->CurrentSelectGrid(), Cell(c.item));
    EXPECT_TRUE(Shown(20));
    panel
        ->UnOrUseCurrentItem();  // using while the last one goes: the mark stays, the detail and options hide
    ASSERT_TRUE(panel->IsUsing());
    Btn(25)->Press();
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
    EXPECT_FALSE(Shown(20));
    EXPECT_FALSE(Shown(30));
    EXPECT_TRUE(panel->IsUsing());
    EXPECT_EQ(Messages(), c.messages);
    // One true for each message: three for the pills, two for the note, none for plain.
    EXPECT_EQ(cellWhenPushed, std::vector<bool>(c.messages.size(), true));
    // The probe refers to variables of this round and must be gone before they are.
    MessageSystem::OnMessagePushed().Remove(probe);
  }
}

TEST_F(InventoryPanelTest, DiscardDoesNothingWithoutASelectionOrForAKeptItem) {
  Scene();
  inv().AddItem(item("key"));
  // Nothing is selected yet, so this must do nothing. The second call has a selection, but the
  // key's type forbids discarding.
  panel->DiscardCurrentItem();
  Click(Cell("key"));
  panel->DiscardCurrentItem();
  EXPECT_EQ(Cells(), Lines{"key x1"});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(InventoryPanelTest, AStackTakenAwayWhileSelectedClearsTheSelectionButLeavesTheUseMark) {
  Scene();
  inv().AddItem(item("tool"));
  inv().AddItem(item("key"));
  panel->OpenUIForm();
  Click(Cell("tool"));
  Btn(23)->Press();
  ASSERT_TRUE(Shown(30));
  inv().ReduceItem(item("tool"));  // the story takes it
  EXPECT_EQ(Cells(), Lines{"key x1"});
  EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
  EXPECT_FALSE(Shown(20));
  EXPECT_FALSE(Shown(30));
  EXPECT_TRUE(panel->IsUsing());
  // Taking another item leaves the selection alone.
  Click(Cell("key"));
  inv().AddItem(item("note"));
  inv().ReduceItem(item("note"));
  EXPECT_EQ(panel->CurrentSelectGrid(), Cell("key"));
  EXPECT_TRUE(Shown(20));
  // Open and close clear both.
  panel->OpenUIForm();
  EXPECT_EQ(panel->CurrentSelectGrid(), nullptr);
  EXPECT_FALSE(panel->IsUsing());
}

TEST_F(InventoryPanelTest, AHiddenPageStillGetsItsCellsAndNotices) {
  Scene();
  // Switches off the form's own object, not just its root, so this shows that listening to the bus
  // does not depend on the form being active.
  Obj(10)->SetActive(false);
  inv().AddItem(item("key"));
  EXPECT_EQ(Cells(), Lines{"key x1"});
  EXPECT_EQ(notices, Lines{"获得\nkey"});
}

TEST_F(InventoryPanelTest, ADestroyedPanelLeavesTheBus) {
  Scene();
  auto& pool = EventComponent::Pool();
  auto count = [&] {
    return pool[std::type_index(typeid(InventoryItemAddEventArgs))].size() +
           pool[std::type_index(typeid(InventoryItemReduceEventArgs))].size() +
           pool[std::type_index(typeid(InventoryItemUseEventArgs))].size();
  };
  // One handler for each of the three event types, all of them from the form.
  EXPECT_EQ(count(), 3u);
  world.Destroy(Obj(10));
  world.Step();
  EXPECT_EQ(count(), 0u);
  // The bus and the bridge are still there, but it is the form that turns an add event into a
  // notice, so none may appear.
  inv().AddItem(item("key"));
  EXPECT_TRUE(notices.empty());
}

TEST_F(InventoryPanelTest, MissingPartsAreSkipped) {
  // The form has no references here, so every call below has to cope with missing cells, labels,
  // buttons and panels.
  Scene("");
  EXPECT_TRUE(InventoryUIForm::IsInited());
  inv().AddItem(item("tool"));
  inv().AddItem(item("note"));
  EXPECT_TRUE(panel->ItemUIGrids().empty());
  // Notices do not depend on the cell template: both items are announced although no cell can be
  // built.
  EXPECT_EQ(notices.size(), 2u);
  panel->OpenUIForm();
  panel->SelectGrid(nullptr);
  panel->UnOrUseCurrentItem();
  panel->DiscardCurrentItem();
  panel->CloseUIForm();
  // An options panel without a template shows no options.
  auto* bare = world.CreateObject("Bare")->AddComponent<ItemUsableOptionsPanel>();
  bare->OpenUsableConfig(engine::Assets::Get().Load<ItemUsableConfig>("o/tool"));
  EXPECT_TRUE(bare->OptionButtons().empty());
  bare->ClosePanel();  // no parent
}

// --- the authored panel ---

fs::path ContentFolder() { return test_paths::Content(); }

// Uses the real content folder in place of made-up assets, so it checks the authored files as much
// as the code.
struct AuthoredPanelTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    RegisterGameTypes();
    RegisterInventoryUITypes();
    engine::AddUiLoaders(engine::Assets::Get());
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentFolder()));
  }
};

TEST_F(AuthoredPanelTest, TheSampleItemsCanBeSelectedUsedAndClosedByTaps) {
  // The panel as the play scene places it on its item page.
  std::string text = engine::Assets::Get().source()->Read("scenes/Pandrel_Text.json").value_or("");
  ASSERT_FALSE(text.empty());
  // Stays null when no object is named ItemPage, which the array check after the search reports.
  engine::Json page;
  std::function<void(const engine::Json&)> findPage = [&](const engine::Json& o) {
    if (o["name"] == "ItemPage") page = o["children"];
    for (const auto& child : o.value("children", engine::Json::array())) findPage(child);
  };
  const engine::Json scene = engine::Json::parse(text);
  for (const auto& o : scene["objects"]) findPage(o);
  ASSERT_TRUE(page.is_array());
  // Every id of the panel is in its range, and every reference names an object of the panel, or the
  // story tab's button that its close button also presses.
  constexpr int kStoryTabButton = 1012;
  std::set<int> ids, referenced;
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& j) {
    if (j.is_object()) {
      // Only a number counts as a reference, so an "object" that holds a nested definition is not
      // mistaken for one.
      if (j.contains("object") && j["object"].is_number()) referenced.insert(j["object"].get<int>());
      if (j.contains("id") && j.contains("name")) {
        // insert() reports false for an id that was already there, so duplicates fail here.
        EXPECT_TRUE(ids.insert(j["id"].get<int>()).second) << j["id"];
      }
    }
    if (j.is_structured())
      for (const auto& child : j) walk(child);
  };
  walk(page);
  ASSERT_FALSE(ids.empty());
  // The set is sorted, so its first and last ids are enough to check the whole range from 1300 to
  // 1399.
  EXPECT_GE(*ids.begin(), 1300);
  EXPECT_LE(*ids.rbegin(), 1399);
  for (int id : referenced) EXPECT_TRUE(ids.count(id) || id == kStoryTabButton) << id;
  // A minimal canvas to hold the page. Its own ids 1, 2 and 1012 lie outside the panel's range, so
  // nothing collides, and 1012 is present because the close button refers to it.
  engine::Json game = engine::Json::parse(R"({"objects":[{"id":1,"name":"Hud","components":[
      {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},{"type":"Canvas"},
      {"type":"CanvasScaler","uiScaleMode":1,"referenceResolution":[1280,720],"matchWidthOrHeight":0.5}],
      "children":[{"id":2,"name":"ItemPage","components":[
        {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}]},
        {"id":1012,"name":"StoryTabButton","components":[{"type":"RectTransform"},{"type":"Button"}]}]}]})");
  game["objects"][0]["children"][0]["children"] = page;
  world.CreateObject("Bus")->AddComponent<EventComponent>();
  BridgeInventoryToBus();
  // Must start before the scene loads, so that anything logged while loading is caught.
  engine::LogCapture logs;
  engine::LoadSceneJson(world, "Game", game, "scenes/Game.json");
  auto* panel = world.FindFirst<InventoryUIForm>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
  // The order matters: the cells below are picked by index, with the key at 0 and the diary page
  // at 1.
  for (const char* path :
       {"state/inventory/DoorKey", "state/inventory/DiaryPage", "state/inventory/Painkiller"})
    InventoryManager::Instance()->AddItem(engine::Assets::Get().Load<InventoryItem>(path));
  ASSERT_EQ(panel->ItemUIGrids().size(), 3u);
  EXPECT_EQ(panel->ItemUIGrids()[0]->itemNameText->text(), "门钥匙");
  EXPECT_EQ(panel->ItemUIGrids()[0]->itemAmountText->text(), "x1");

  // Unlike Click() in the other fixture, this goes through the event system, so a target that
  // cannot be tapped fails with the reason given.
  auto tap = [&](engine::Object* o) {
    std::string why;
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(engine::EventSystem::For(world).Tap(*o, &why)) << why;
  };
  panel->OpenUIForm();
  tap(&panel->ItemUIGrids()[0]->object());
  EXPECT_EQ(panel->itemInfoText->text(), "一把生锈的铜钥匙，柄上刻着书店的名字。");
  EXPECT_TRUE(panel->useButton->object().activeInHierarchy());
  EXPECT_FALSE(panel->discardButton->object().activeInHierarchy());
  tap(&panel->useButton->object());
  ASSERT_TRUE(panel->IsUsing());
  EXPECT_EQ(panel->useButtonText->text(), "取消使用");
  auto& buttons = panel->usableOptionsPanel->OptionButtons();
  ASSERT_FALSE(buttons.empty());
  // The authored option template does have a label, so the option's name can be read from the
  // button.
  EXPECT_EQ(buttons[0]->optionText->text(), "仔细端详");
  tap(&buttons[0]->object());
  EXPECT_FALSE(panel->IsUsing());
  EXPECT_EQ(panel->useButtonText->text(), "使用物品");

  tap(&panel->ItemUIGrids()[1]->object());
  // Selecting the diary page must swap the buttons: the key could be used but not discarded, the
  // page the other way round.
  EXPECT_FALSE(panel->useButton->object().activeInHierarchy());
  tap(&panel->discardButton->object());
  EXPECT_EQ(panel->ItemUIGrids().size(), 2u);
  // The only page was discarded, so the selection is gone and the detail closes with it.
  EXPECT_FALSE(panel->itemPanel->activeSelf());
  tap(&panel->closeButton->object());
  EXPECT_FALSE(panel->rootPanel->activeSelf());
}

}  // namespace
