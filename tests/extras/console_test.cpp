// The developer console: help, the seven commands and their refusals, the log, and the GUI's open and close
// with their deferral, cursor handling and release-build silence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../engine/save_test_util.h"
#include "common/test_paths.h"
#include "engine/animation/register.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "extras/Register.h"
#include "extras/console/Commands.h"
#include "extras/console/ConsoleTerminal.h"
#include "extras/console/NarrativeCommand.h"
#include "extras/console/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/refusing_save_helper.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"
#include "framework/scene/SceneComponent.h"
#include "interface/hud/ControlUIForm.h"
#include "interface/storyskip/StorySkipUIForm.h"
#include "interface/storyskip/TabBarUIForm.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/ending/EndingManager.h"
#include "state/inventory/InventoryManager.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeManager.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the developer console over the game's real content and compares what each typed line adds
// to the console's log. Run sends one line through ConsoleTerminal::Invoke and returns the new
// entries, which end with what Ok or Bad builds when a command was tried. The command tests walk
// tables of cases in order on one fixture, so a row may depend on the state that earlier rows
// left. The GUI tests press keys and step frames, because opening and closing are deferred. The
// tests at the end need no fixture: they check font size, colour parsing and the button's place on
// the play screen.
std::string Ok(const std::string& line) { return "<color=green>Success</color> ->" + line; }
std::string Bad(const std::string& line) { return "<color=red> Failure </color>->" + line; }

struct ConsoleTest : ::testing::Test {
  engine::World world;
  savetest::TempDir saves;
  std::shared_ptr<engine::MemorySource> source;
  SaveComponent* save = nullptr;
  NarrativeDataBase* store = nullptr;

  void SetUp() override {
    const std::string content = test_paths::Content();
    RegisterGameTypes();
    RegisterConsoleTypes();
    // Layers files held in memory over the content folder, so a test can add an asset without
    // writing to disk.
    source = std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(content));
    // Gives the story variables an empty store of their own, so a test starts with none set.
    source->files["test/Store.json"] = R"({"type":"NarrativeDataBase"})";
    engine::Assets::Get().SetSource(source);
    // The platform is shared by all tests and one of them turns this off, so it is set again each
    // time. Without it the console draws nothing and ignores escape.
    engine::Platform::Get().debugBuild = true;
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    // Set before the component exists, so that everything it saves goes to this test's temporary
    // folder.
    SaveComponent::SetSaveFolder(saves.path());
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
    store = engine::Assets::Get().Load<NarrativeDataBase>("test/Store");
    // A fatal failure in SetUp also skips the test body, so the tests can use store without
    // checking it.
    ASSERT_NE(store, nullptr);
    NarrativeManager::Instance()->SetDataBase(store);
    CharacteristicManager::Instance()->currentCollection =
        engine::Assets::Get().Load<CharacteristicCollection>("state/characteristic/Characteristics");
    // Comes after the managers have their data, since the commands work on them.
    ConsoleTerminal::Init();
    ASSERT_NE(ConsoleTerminal::DataBase(), nullptr);
  }

  // Runs the line and answers the log entries it added.
  Lines Run(const std::string& line) {
    // The log only grows while a command runs, so the entries past the old size are the ones this
    // line added, oldest first.
    size_t before = ConsoleTerminal::CommandLog().size();
    ConsoleTerminal::Invoke(line);
    const auto& log = ConsoleTerminal::CommandLog();
    return Lines(log.begin() + long(before), log.end());
  }
  template <class T>
  T* Asset(const std::string& name) {
    // Uses the console's own lookup, so a test that changes the asset it gets changes the very
    // object a command will find.
    return ConsoleTerminal::DataBase()->GetAssetByName<T>(name);
  }
  int Health() { return CharacteristicManager::Collection()->FindUnitByName("健康")->intvalue; }
  // One frame in which `key` goes down.
  void Press(const char* key) {
    // Held for one step and then released, so the next Press of the same key counts as a new
    // press.
    engine::Input::Get().PressKey(key);
    world.Step();
    engine::Input::Get().ReleaseKey(key);
  }
};

TEST_F(ConsoleTest, InitMakesOnePersistentConsoleAndRegistersTheCommandsInOrder) {
  ConsoleTerminal* t = ConsoleTerminal::Terminal();
  EXPECT_EQ(t->object().name, "ConsoleTerminal");
  // The kept scene survives scene loads, so the console does too.
  EXPECT_EQ(t->object().scene(), &world.keptScene());
  EXPECT_EQ(world.FindAll<ConsoleTerminal>().size(), 1u);
  const auto& commands = ConsoleTerminal::Commands();
  ASSERT_EQ(commands.size(), 7u);
  // The first line of each help text is the command's word. The order is that of registration, and
  // help prints in the same order.
  const Lines firstWords = {"Cursor", "Data", "Narrative", "Scene", "Status", "Ending", "Item"};
  for (size_t i = 0; i < commands.size(); ++i)
    EXPECT_EQ(commands[i]->HelpText().substr(0, commands[i]->HelpText().find('\n')), firstWords[i]);
  // Init again (a restart of the hook) rebuilds, not doubles, the list.
  ConsoleTerminal::Init();
  EXPECT_EQ(ConsoleTerminal::Commands().size(), 7u);
}

TEST_F(ConsoleTest, HelpListsEveryHelpTextInOrderAndOnlyTheBareWordIsTheBuiltIn) {
  const Lines help = {
      "Cursor\n   lockState [scenename]       : change cursor lock state mode\n   visible [scenename]       "
      ": set "
      "cursor visible\n",
      "Data\n   set [dataname] [value]   : Set data value\n   get [dataname] [type/value]  : Get data type "
      "or value\n",
      "Narrative\n   skip [nodename]       : skip to node\n",
      "Scene\n   load [scenename]       : Load Scene\n   saveload [scenename]       : Save and Load Scene\n",
      "Status\n   add [statusname] [value]       : Add status value\n   less [statusname] [value]        : "
      "Less status "
      "value\n   set [statusname] [value]     : Set status value\n",
      "Ending\n   complete [endingname]       : Complete Ending\n   add [endingname]        : add Ending\n   "
      "remove "
      "[endingname]     : remove Ending\n",
      "Item\n   get [itemname]       : Get item\n   drop [itemname]        : Drop Item\n",
  };
  struct Case {
    std::string line;
    Lines logged;
  };
  // The built-in word ignores letter case but not spaces: with one on either side it is no longer
  // "help", and since no command takes it, it fails. A line of spaces logs nothing at all. Help
  // itself adds no Success line.
  const std::vector<Case> cases = {
      {"help", help},
      {"HELP", help},
      {" help", {Bad(" help")}},
      {"help ", {Bad("help ")}},
      {"   ", {}},
      {"", {}},
      {"nothing at all", {Bad("nothing at all")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.logged) << "'" << c.line << "'";
}

TEST_F(ConsoleTest, DataSetsAndReadsStoryVariablesWithTheVerbThird) {
  struct Case {
    std::string line;
    Lines logged;
  };
  // The second word is the variable and the third the verb, whatever the help text's order
  // suggests. So "data set score 7" looks for a verb called "score" on a variable called "set" and
  // fails. Verbs ignore letter case, variable names do not.
  const std::vector<Case> cases = {
      {"Data score set 5", {Ok("Data score set 5")}},
      {"data set score 7", {Bad("data set score 7")}},
      {"data score get type", {"score type is String", Ok("data score get type")}},
      {"data score = 6", {Ok("data score = 6")}},
      {"data score GET VALUE", {"score value is 6", Ok("data score GET VALUE")}},
      {"data Score get value", {Bad("data Score get value")}},  // names keep their case
      {"data missing get type", {Bad("data missing get type")}},
      {"data score get size", {Bad("data score get size")}},
      {"data score set", {Bad("data score set")}},
      {"data score set 8 9", {Ok("data score set 8 9")}},  // words beyond the fourth are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.logged) << c.line;
  ASSERT_NE(store->GetValue("score"), nullptr);
  // The last row stored its fourth word and dropped the 9.
  EXPECT_EQ(*store->GetValue("score"), "8");
  // The refused "data set score 7" must not have created a variable named after the verb.
  EXPECT_EQ(store->GetValue("set"), nullptr);
}

TEST_F(ConsoleTest, StatusChangesTheCharacteristicWithTheVerbSecond) {
  struct Case {
    std::string line;
    bool ok;
    int health;
  };
  // The value starts at 100 and runs on from row to row: 100 - 30 = 70, then 80, 85 and 85 - 15 =
  // 70, then it is set to 42 and 43. The refused rows leave it at 43. In the last one the double
  // space makes an empty second word, which pushes the verb out of its place.
  const std::vector<Case> cases = {
      {"status - 健康 30", true, 70},    {"status + 健康 10", true, 80},    {"status ADD 健康 5", true, 85},
      {"status less 健康 15", true, 70}, {"status = 健康 42", true, 42},    {"status set 健康 43", true, 43},
      {"status 健康 + 10", false, 43},   {"status + 无此项 10", false, 43}, {"status = 无此项 1", false, 43},
      {"status + 健康", false, 43},      {"status  + 健康 10", false, 43},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), Lines{c.ok ? Ok(c.line) : Bad(c.line)}) << c.line;
    EXPECT_EQ(Health(), c.health) << c.line;
  }
}

TEST_F(ConsoleTest, EndingsAddRemoveAndClearAllInMemoryOnly) {
  EndingManager* endings = EndingManager::Instance();
  // Reads the list back from the save and not from the manager, so each row can check memory and
  // store apart.
  auto stored = [&] { return save->Load<std::vector<Ending>>("GameEndings"); };
  auto names = [](const std::vector<Ending>& list) {
    Lines out;
    for (const Ending& e : list) out.push_back(e.endingName);
    return out;
  };
  struct Case {
    std::string line;
    Lines logged;
    Lines inMemory;
    Lines inStore;
  };
  // Add and remove change both lists, but clearall empties only the one in memory, so the store
  // still holds RainReunion afterwards. Clearall takes no further word: with one it is refused and
  // changes nothing. DoorKey exists but is an item, and "dawn" differs in letter case, so neither
  // names an ending.
  const std::vector<Case> cases = {
      {"ending add Dawn", {"Dawn-> Add!", Ok("ending add Dawn")}, {"Dawn"}, {"Dawn"}},
      {"ending ADD RainReunion",
       {"RainReunion-> Add!", Ok("ending ADD RainReunion")},
       {"Dawn", "RainReunion"},
       {"Dawn", "RainReunion"}},
      {"ending add dawn", {Bad("ending add dawn")}, {"Dawn", "RainReunion"}, {"Dawn", "RainReunion"}},
      {"ending add NoSuchEnding",
       {Bad("ending add NoSuchEnding")},
       {"Dawn", "RainReunion"},
       {"Dawn", "RainReunion"}},
      {"ending add DoorKey", {Bad("ending add DoorKey")}, {"Dawn", "RainReunion"}, {"Dawn", "RainReunion"}},
      {"ending clearall extra",
       {Bad("ending clearall extra")},
       {"Dawn", "RainReunion"},
       {"Dawn", "RainReunion"}},
      {"ending remove Dawn", {"Dawn-> Remove!", Ok("ending remove Dawn")}, {"RainReunion"}, {"RainReunion"}},
      {"ending CLEARALL", {"Clear all Endings", Ok("ending CLEARALL")}, {}, {"RainReunion"}},
      {"ending", {Bad("ending")}, {}, {"RainReunion"}},
      {"ending  Dawn", {Bad("ending  Dawn")}, {}, {"RainReunion"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.logged) << c.line;
    EXPECT_EQ(names(endings->CompleteEndingsRecords()), c.inMemory) << c.line;
    EXPECT_EQ(names(stored()), c.inStore) << c.line;
  }
}

TEST_F(ConsoleTest, AnEndingListTheStoreDoesNotKeepIsAFailureNeverADoneLine) {
  // Swaps in a helper that refuses to store, so the ending commands run into a failed save.
  save->selectHelper = std::make_unique<RefusingSaveHelper>();
  for (const char* line : {"ending add Dawn", "ending remove Dawn"}) {
    // A new capture for each line, so that each has to log its own complaint and cannot pass on
    // the one before.
    engine::LogCapture logs;
    // Only the failure line may appear: "Add!" or "Remove!" would claim a change that was not
    // kept.
    EXPECT_EQ(Run(line), Lines{Bad(line)}) << line;
    EXPECT_TRUE(logs.Contains("was not saved")) << line;
  }
}

TEST_F(ConsoleTest, EndingCompleteReachesTheEndingAndAConfigWithoutOneIsRefused) {
  EndingManager* endings = EndingManager::Instance();
  EXPECT_EQ(Run("ending complete Dawn"), (Lines{"Dawn-> Complete!", Ok("ending complete Dawn")}));
  ASSERT_TRUE(endings->lastCompleteEnding);
  EXPECT_EQ(endings->lastCompleteEnding->endingName, "Dawn");
  // Asset hands out the shared config, so the command below finds it without its ending.
  Asset<EndingConfig>("Fall")->ending.reset();
  EXPECT_EQ(Run("ending complete Fall"), Lines{Bad("ending complete Fall")});
  // The refused line must not overwrite the ending reached before it.
  EXPECT_EQ(endings->lastCompleteEnding->endingName, "Dawn");
}

TEST_F(ConsoleTest, ItemsAreGotAndDroppedByExactNameAndTwoSpacesShiftTheWords) {
  InventoryItem* key = Asset<InventoryItem>("DoorKey");
  ASSERT_NE(key, nullptr);
  InventoryManager* inventory = InventoryManager::Instance();
  struct Case {
    std::string line;
    Lines logged;
    bool has;
  };
  // Has runs on from row to row: false until the exact get, still true after the unknown verb
  // "take", false again after the drop. Words are cut at each single space, so "item  get" has an
  // empty second word. Dawn is refused because it names an ending and not an item.
  const std::vector<Case> cases = {
      {"item  get DoorKey", {Bad("item  get DoorKey")}, false},
      {"item get doorkey", {Bad("item get doorkey")}, false},
      {"item get Dawn", {Bad("item get Dawn")}, false},
      {"ITEM Get DoorKey", {"Get Item -> DoorKey", Ok("ITEM Get DoorKey")}, true},
      {"item take DoorKey", {Bad("item take DoorKey")}, true},
      {"item drop DoorKey", {"Drop Item -> DoorKey", Ok("item drop DoorKey")}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.logged) << c.line;
    EXPECT_EQ(inventory->HasItem(key), c.has) << c.line;
  }
}

TEST_F(ConsoleTest, NarrativeSkipPlaysTheGraphNamedExactly) {
  NarrativeGraph* epilogue = Asset<NarrativeGraph>("尾声");
  ASSERT_NE(epilogue, nullptr);
  // The lookup goes by the asset's current name, so renaming the loaded graph is enough for the
  // command to find it as "Epilogue".
  epilogue->name = "Epilogue";  // a Latin name, so letter case can differ
  NarrativeManager* player = NarrativeManager::Instance();
  struct Case {
    std::string line;
    Lines logged;
  };
  const std::vector<Case> cases = {
      {"narrative skip", {Bad("narrative skip")}},
      {"narrative skip epilogue", {Bad("narrative skip epilogue")}},
      {"narrative skip NoSuchGraph", {Bad("narrative skip NoSuchGraph")}},
      {"narrative jump Epilogue", {Bad("narrative jump Epilogue")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.logged) << c.line;
  // Checked before the good line, since afterwards the player would hold this graph anyway.
  EXPECT_NE(player->graph.get(), epilogue);
  EXPECT_EQ(Run("NARRATIVE Skip Epilogue"), (Lines{"skip to -> Epilogue", Ok("NARRATIVE Skip Epilogue")}));
  EXPECT_EQ(player->graph.get(), epilogue);
  EXPECT_NE(player->Graph(), nullptr);
}

TEST_F(ConsoleTest, CursorSetsLockModeAndVisibility) {
  engine::Input& input = engine::Input::Get();
  struct Case {
    std::string line;
    bool ok;
    engine::CursorLockMode lock;
    bool visible;
  };
  using M = engine::CursorLockMode;
  // Lock mode and visibility are independent, and each row starts from what the last one left. A
  // refused word such as "free" or "yes" changes neither. Letter case does not matter in the
  // command, the setting or the value.
  const std::vector<Case> cases = {
      {"cursor lockstate locked", true, M::Locked, true},
      {"Cursor LockState CONFINED", true, M::Confined, true},
      {"cursor visible False", true, M::Confined, false},
      {"cursor lockstate free", false, M::Confined, false},
      {"cursor visible yes", false, M::Confined, false},
      {"cursor lockstate", false, M::Confined, false},
      {"cursor lockstate none", true, M::None, false},
      {"cursor visible true", true, M::None, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), Lines{c.ok ? Ok(c.line) : Bad(c.line)}) << c.line;
    EXPECT_EQ(input.cursorLockState(), c.lock) << c.line;
    EXPECT_EQ(input.cursorVisible(), c.visible) << c.line;
  }
}

TEST_F(ConsoleTest, SceneNamesTheBuildDoesNotHaveAreRefused) {
  // Without the scene component nothing can be asked, so nothing is loaded or stored either.
  EXPECT_EQ(Run("scene saveload MainMenu"), Lines{Bad("scene saveload MainMenu")});
  world.CreateObject("Scene")->AddComponent<SceneComponent>();
  struct Case {
    std::string line;
    bool askedForTheScene;
  };
  // All four fail, but at different points. The first two get as far as asking whether the build
  // has the scene, and a path is no scene name even if it leads to an existing one. A missing name
  // or an unknown verb ends the command before that question, which is what the flag tells apart.
  const std::vector<Case> cases = {{"scene saveload NoSuchScene", true},
                                   {"scene load ../scenes/MainMenu", true},
                                   {"scene load", false},
                                   {"scene open MainMenu", false}};
  for (const Case& c : cases) {
    engine::LogCapture logs;
    EXPECT_EQ(Run(c.line), Lines{Bad(c.line)}) << c.line;
    EXPECT_EQ(logs.Contains("the build has no scene"), c.askedForTheScene) << c.line;
  }
  // A scene the build has, but no procedure machine to change it with.
  engine::LogCapture logs;
  EXPECT_EQ(Run("scene saveload MainMenu"), Lines{Bad("scene saveload MainMenu")});
  EXPECT_TRUE(logs.Contains("no procedure component"));
  EXPECT_EQ(save->Load<std::string>("GameScene"), "");
}

// --- the GUI ---

TEST_F(ConsoleTest, ReleaseBuildDrawsNothingAndEscapeDoesNotOpen) {
  // Switched off after Init, so the console already exists and has to look at the setting while it
  // runs.
  engine::Platform::Get().debugBuild = false;
  world.StepFrames(2);
  Press("escape");
  world.StepFrames(5);
  EXPECT_TRUE(engine::Gui::Get().items().empty());
  EXPECT_FALSE(ConsoleTerminal::Opend());
  // The release build silences the console but does not remove it.
  EXPECT_NE(ConsoleTerminal::Terminal(), nullptr);
}

TEST_F(ConsoleTest, ClosedConsoleDrawsTheTerminalButtonAtTheRightEdgeHalfwayDown) {
  engine::Input::Get().SetScreenSize(1280, 720);
  world.Step();
  const auto& items = engine::Gui::Get().items();
  // The button is the only thing drawn while the console is closed.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, engine::GuiItem::Kind::Button);
  EXPECT_EQ(items[0].text, "Terminal");
  // A fifth of 1280 is 256, so the button starts at 1280 - 256 = 1024. At 36 high, 342 + 18 = 360
  // puts its middle at half of 720.
  EXPECT_EQ(items[0].rect, (engine::GuiRect{1024, 342, 256, 36}));
  EXPECT_EQ(items[0].fontSize, 24);
}

TEST_F(ConsoleTest, TheLogViewEndsAboveTheInputLineOnEveryShape) {
  // Naming std::pair once gives the other braces their type. The odd size 801x601 brings in
  // fractions that even sizes would hide.
  for (auto [w, h] : {std::pair{1280, 720}, {450, 800}, {1920, 1080}, {801, 601}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Input::Get().SetScreenSize(w, h);
    // Sets the state directly and skips the deferral, so a single step draws the open console.
    ConsoleTerminal::SetOpend(true);
    world.Step();
    const engine::GuiItem* log = nullptr;
    const engine::GuiItem* field = nullptr;
    for (const engine::GuiItem& item : engine::Gui::Get().items()) {
      if (item.kind == engine::GuiItem::Kind::ScrollView) log = &item;
      if (item.kind == engine::GuiItem::Kind::TextField) field = &item;
    }
    ASSERT_TRUE(log && field);
    // The GUI measures y downwards from the top, so the view's lower edge must not pass the
    // field's upper one.
    EXPECT_LE(log->rect.y + log->rect.height, field->rect.y);
    EXPECT_GT(log->rect.height, 0.0f);
    EXPECT_LE(log->rect.x + log->rect.width, float(w));
  }
}

TEST_F(ConsoleTest, OpenAndCloseWaitForTheEndOfTheFrameAndThenAPhysicsStep) {
  engine::Input& input = engine::Input::Get();
  // Locked and hidden is the state to be restored on closing, and the opposite of what the open
  // console sets.
  input.SetCursorLockState(engine::CursorLockMode::Locked);
  input.SetCursorVisible(false);
  ConsoleTerminal::PushLog("old line");
  Press("escape");
  // Asked for in this frame: the cursor is free at once, the console opens later.
  EXPECT_FALSE(ConsoleTerminal::Opend());
  EXPECT_EQ(input.cursorLockState(), engine::CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());
  // The press has already used one frame. The rest of the wait needs a physics step, and not every
  // 1/60 s frame has one, so a few frames are allowed.
  EXPECT_TRUE(world.StepUntil([] { return ConsoleTerminal::Opend(); }, 3));
  world.StepFrames(3);  // the opening press does not close it
  EXPECT_TRUE(ConsoleTerminal::Opend());
  Lines kinds;
  for (const auto& item : engine::Gui::Get().items()) kinds.push_back(item.text);
  EXPECT_EQ(kinds, (Lines{"", "", "old line", "", "Confirm", "Cancel"}));  // box, view, log, field, buttons

  // While open the cursor stays free, whatever sets it.
  input.SetCursorLockState(engine::CursorLockMode::Confined);
  // The open console frees the cursor again in each frame, so the Confined set above lasts only
  // until this step.
  world.Step();
  EXPECT_EQ(input.cursorLockState(), engine::CursorLockMode::None);

  ConsoleTerminal::Terminal()->command = "half typed";
  Press("escape");
  // Closing is deferred like opening, but its side effects are not: the log is emptied and the
  // cursor put back by the press itself.
  EXPECT_TRUE(ConsoleTerminal::CommandLog().empty());  // the log goes at once
  EXPECT_TRUE(ConsoleTerminal::Opend());
  // Locked and not Confined: what was set while the console was open is not taken as the state to
  // restore.
  EXPECT_EQ(input.cursorLockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible());
  EXPECT_TRUE(world.StepUntil([] { return !ConsoleTerminal::Opend(); }, 3));
  // Only the log is cleared on closing; a half-typed line waits for the next opening.
  EXPECT_EQ(ConsoleTerminal::Terminal()->command, "half typed");
  // The frames still open freed the cursor again; closing leaves it as it was before opening.
  EXPECT_EQ(input.cursorLockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible());

  // Reopened: an empty log.
  Press("escape");
  EXPECT_TRUE(world.StepUntil([] { return ConsoleTerminal::Opend(); }, 3));
  EXPECT_TRUE(ConsoleTerminal::CommandLog().empty());
}

TEST_F(ConsoleTest, NoPhysicsStepWhilePausedSoTheConsoleStaysClosed) {
  // At scale 0 no physics steps run, so the second half of the deferral cannot end.
  world.time.timeScale = 0;
  Press("escape");
  world.StepFrames(30);
  EXPECT_FALSE(ConsoleTerminal::Opend());
  world.time.timeScale = 1;
  // The request was held and not lost, so the console opens without another press once time runs
  // again.
  EXPECT_TRUE(world.StepUntil([] { return ConsoleTerminal::Opend(); }, 3));
}

TEST_F(ConsoleTest, ReturnRunsTheTypedLineAndEmptiesTheField) {
  // Opens from code instead of by key and goes through the same deferral, hence the wait below.
  ConsoleTerminal::Open();
  ASSERT_TRUE(world.StepUntil([] { return ConsoleTerminal::Opend(); }, 3));
  ConsoleTerminal* t = ConsoleTerminal::Terminal();
  // Writing the field's text directly stands for typing; only the return key goes through the
  // input.
  t->command = "item get DoorKey";
  Press("return");
  EXPECT_EQ(t->command, "");
  // The log itself keeps the oldest entry first, unlike the view checked below.
  EXPECT_EQ(ConsoleTerminal::CommandLog(), (Lines{"Get Item -> DoorKey", Ok("item get DoorKey")}));
  world.Step();
  // Newest first in the view.
  Lines labels;
  for (const auto& item : engine::Gui::Get().items())
    if (item.kind == engine::GuiItem::Kind::Label) labels.push_back(item.text);
  EXPECT_EQ(labels, (Lines{Ok("item get DoorKey"), "Get Item -> DoorKey"}));
}

// A command that throws while the GUI runs it: the engine logs it, the console logs nothing, the line stays.
class ThrowingCommand final : public CommandBase {
 public:
  // Throws whatever the words are, so it stops any line that is offered to it.
  bool OnCommand(const std::vector<std::string>&) override { throw std::runtime_error("bad number"); }
};

TEST_F(ConsoleTest, AThrowingCommandEndsTheCallAndKeepsTheTypedLine) {
  ConsoleTerminal::Open();
  ASSERT_TRUE(world.StepUntil([] { return ConsoleTerminal::Opend(); }, 3));
  // Commands() only gives a read-only list, and there is no other way in for a command made by the
  // test.
  auto& commands = const_cast<std::vector<std::unique_ptr<CommandBase>>&>(ConsoleTerminal::Commands());
  // Placed first so that it is offered the line before the status command, which would otherwise
  // carry it out.
  commands.insert(commands.begin(), std::make_unique<ThrowingCommand>());
  ConsoleTerminal* t = ConsoleTerminal::Terminal();
  t->command = "status + 健康 1";
  engine::LogCapture logs;
  Press("return");
  EXPECT_TRUE(logs.Contains("bad number"));
  EXPECT_TRUE(ConsoleTerminal::CommandLog().empty());
  // The field is emptied only after a line has run to its end, so the exception leaves the text
  // there to be corrected.
  EXPECT_EQ(t->command, "status + 健康 1");
  world.Step();
  EXPECT_TRUE(ConsoleTerminal::Opend());  // the console goes on drawing
  EXPECT_FALSE(engine::Gui::Get().items().empty());
}

TEST_F(ConsoleTest, ASecondConsoleFromAReloadedSceneRemovesItself) {
  ConsoleTerminal* first = ConsoleTerminal::Terminal();
  engine::Object* copy = world.CreateObject("ConsoleTerminal");
  // The component wakes inside this call, while the first console still stands. The step then lets
  // the removal finish before the search.
  copy->AddComponent<ConsoleTerminal>();
  world.Step();
  EXPECT_EQ(world.FindAll<ConsoleTerminal>(), std::vector<ConsoleTerminal*>{first});
  // The duplicate must not leave a GUI callback behind, or the console would be drawn twice.
  EXPECT_EQ(engine::Gui::Get().callbackCount(), 1u);
}

TEST(ConsoleFont, SkinSizeIsReadableOnEveryShape) {
  struct Case {
    int w, h, size;
  };
  // The sizes follow the shorter side, a thirtieth of it: 720 gives 24 and 1080 gives 36,
  // whichever way the screen is turned. On a 10 pixel screen that would round to nothing, so 1 is
  // the least.
  for (const Case& c :
       std::vector<Case>{{1280, 720, 24}, {720, 1280, 24}, {1920, 1080, 36}, {2560, 1080, 36}, {10, 10, 1}})
    EXPECT_EQ(ConsoleTerminal::SkinFontSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST(GuiColour, TagColoursParseByNameOrHex) {
  glm::vec4 c;
  ASSERT_TRUE(engine::ParseGuiColour("red", c));
  EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));
  ASSERT_TRUE(engine::ParseGuiColour("#00FF0080", c));
  // The optional last pair is alpha: hex 80 is 128, so 128 / 255. With six digits alpha is 1.
  EXPECT_EQ(c, glm::vec4(0, 1, 0, 128.0f / 255.0f));
  ASSERT_TRUE(engine::ParseGuiColour("#336699", c));
  // Hex 33, 66 and 99 are 51, 102 and 153, which over 255 give 0.2, 0.4 and 0.6.
  EXPECT_EQ(c, glm::vec4(0.2f, 0.4f, 0.6f, 1));
  // Refused are an empty text, digit counts other than six or eight, a digit that is not hex, and
  // a word that only begins like a colour.
  for (const char* bad : {"", "#12345", "#GG0000", "reddish", "#1234567"})
    EXPECT_FALSE(engine::ParseGuiColour(bad, c)) << bad;
}

}  // namespace

namespace {

// The closed console's button over the shipped play screen, at the window's size and at a tall one.
TEST(ConsoleLayout, TheTerminalButtonLeavesThePlayScreensButtonsUncovered) {
  const std::string content = test_paths::Content();
  engine::World world;
  RegisterGameTypes();
  engine::RegisterAnimationTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content));
  // Loads the whole play scene, so the animation types are registered as well as the game's own
  // before this.
  engine::LoadSceneFile(world, "Pandrel_Text");
  for (auto [w, h] : {std::pair{1280, 720}, {450, 800}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Input::Get().SetScreenSize(w, h);
    // The layout has to run once at the new size before any rectangle is read.
    world.Step();
    // Worked out from the screen size alone, so this world needs no console.
    const engine::GuiRect button = ConsoleTerminal::TerminalButtonRect(w, h);
    // The argument lets the search find inactive objects too, so a hidden panel still counts.
    StorySkipUIForm* skip = world.FindFirst<StorySkipUIForm>(true);
    ControlUIForm* bar = world.FindFirst<ControlUIForm>(true);
    ASSERT_TRUE(skip && bar);
    // The skip panel shows only when its condition holds; where it would be is what counts.
    TabBarUIForm* tabs = world.FindFirst<TabBarUIForm>(true);
    ASSERT_NE(tabs, nullptr);
    for (engine::Button* b :
         {skip->skipButton.get(), bar->pauseGameButton.get(), bar->progressKeepButton.get(),
          bar->progressLoadButton.get(), tabs->storyTabButton.get(), tabs->itemTabButton.get(),
          tabs->missionTabButton.get()}) {
      ASSERT_NE(b, nullptr);
      engine::Object* o = &b->object();
      SCOPED_TRACE(o->name);
      // Screen pixels from the bottom-left; the GUI counts from the top.
      const engine::UiRect r = o->GetComponent<engine::RectTransform>()->worldRect();
      // Turns the rectangle over: on a 720 high screen, one at y 600 and 50 high has its top at
      // 720 - 650 = 70.
      const float top = float(h) - (r.y + r.height);
      // Two rectangles are apart when one lies wholly to the right, left, below or above the
      // other. Edges that merely touch count as apart.
      const bool apart = r.x >= button.x + button.width || r.x + r.width <= button.x ||
                         top >= button.y + button.height || top + r.height <= button.y;
      EXPECT_TRUE(apart) << r.x << "," << top << " " << r.width << "x" << r.height;
    }
  }
}

}  // namespace
