// Save slots: records made from a running game, kept in the store, opened and restored into a fresh game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/tone.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "flow/procedure_test_util.h"
#include "flow/progress/CreateProgress.h"
#include "flow/progress/ProgressManager.h"
#include "framework/asset/AssetCollection.h"
#include "framework/asset/AssetManager.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/refusing_save_helper.h"
#include "framework/save/JsonUtil.h"
#include "framework/save_test_records.h"
#include "framework/scene/SceneComponent.h"
#include "interface/storyskip/StorySkipUIForm.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/inventory/InventoryManager.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionManager.h"
#include "story/narrative/NarrativeManager.h"

// Failure messages show a slot as its stored text.
static void PrintTo(const Progress& p, std::ostream* os) { *os << JsonUtil::ToJson(p); }

namespace {

using Keys = Constant::SaveDataConstant;
namespace fs = std::filesystem;

// The start node leads to "a" and "a" leads to "b", which has no exit. Each connection is written
// at both of its ends: "s-exit" names "a-in" and "a-in" names "s-exit", so a change to one end
// needs the same change at the other. A scene left to itself stands at "a" while the slots are
// made at "b", so the current node tells a restored story from a fresh start.
const char* kGraph = R"({"type":"NarrativeGraph","internal_guid":"g-1","StartingNode":"s","Nodes":[
  {"type":"VisualGraphStartNode","internal_guid":"s","Ports":[
    {"Name":"Exit","Direction":1,"CanBeRemoved":false,"guid":"s-exit","Connections":[{"node_guid":"a","port_guid":"a-in"}]}]},
  {"type":"StoryDisplayNode","internal_guid":"a","Ports":[
    {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"a-in","Connections":[{"node_guid":"s","port_guid":"s-exit"}]},
    {"Name":"Exit","Direction":1,"CanBeRemoved":false,"guid":"a-exit","Connections":[{"node_guid":"b","port_guid":"b-in"}]}],
   "storyTexts":[{"storyText":"一"}]},
  {"type":"StoryDisplayNode","internal_guid":"b","Ports":[
    {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"b-in","Connections":[{"node_guid":"a","port_guid":"a-exit"}]}],
   "storyTexts":[{"storyText":"二"}]}]})";

// Records what the game state announces during a restore.
struct Heard {
  // All three kinds of announcement go into one list, so a test can check their order across kinds
  // as well as their number.
  std::vector<std::string> log;
  int reports = 0, opens = 0;
  void Unit(CharacteristicUnit* u) { log.push_back("unit " + u->name); }
  void Complete(MissionConfig* m) { log.push_back("done " + m->name); }
  void Current(MissionConfig* m) { log.push_back("current " + m->name); }
  void Report(EventArgs&) { ++reports; }
  void Open(EventArgs&) { ++opens; }
};

// The pieces of one run of the game: a fresh world over the same save folder and content.
struct Game {
  engine::World world;
  SaveComponent* save = nullptr;
  EventComponent* bus = nullptr;
  ProcedureComponent* machine = nullptr;
  // The player, characteristics and missions stay null until LoadPlay; the constructor only sets
  // up saving, the bus and the procedures.
  NarrativeManager* player = nullptr;
  CharacteristicManager* characteristics = nullptr;
  MissionManager* missions = nullptr;
  Heard heard;

  Game(const fs::path& saveFolder, const fs::path& content) {
    RegisterGameTypes();
    test_util::PushProcedureClasses();
    // Saving is booted on the given folder before the save component is made, so two games given
    // the same folder share one store.
    savetest_records::BootSaving(saveFolder);
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content));
    save = savetest_records::MakeSaveComponent(world, 0);
    engine::Object* framework = world.CreateObject("GameFramework");
    bus = framework->AddComponent<EventComponent>();
    machine = framework->AddComponent<ProcedureComponent>();
    machine->lunchIndex = -1;  // nothing launches: the tests drive the procedures
    // The handlers hold the address of the heard member, so a Game has to stay where it was
    // constructed.
    bus->Subscription<ProgressManagerInitSuccessEventArgs>({&heard, &Heard::Report});
    bus->Subscription<ProgressOpenEventArgs>({&heard, &Heard::Open});
  }

  // The game scene: story player, game state and the registries of graphs, items and missions.
  void LoadPlay() {
    engine::Object* play = world.CreateObject("Play");
    auto* registry = play->AddComponent<AssetManager>();
    // A slot names its graph, items and missions, and restoring looks them up in these lists.
    // Whatever is missing from them makes the slot unloadable.
    for (const char* list : {"lists/Graphs", "lists/Items", "lists/Missions"})
      registry->collections.emplace_back(Load<AssetCollection>(list));
    player = play->AddComponent<NarrativeManager>();
    // The graph and the variables are assigned before any frame runs, because the player starts
    // its graph by itself in one of the first frames.
    player->graph = Load<NarrativeGraph>("story/G");
    player->dataBase = Load<NarrativeDataBase>("story/Data");
    characteristics = play->AddComponent<CharacteristicManager>();
    characteristics->currentCollection = Load<CharacteristicCollection>("c/All");
    missions = play->AddComponent<MissionManager>();
    characteristics->onValueUpdate.Add({&heard, &Heard::Unit});
    missions->OnCompleteMissionInit.Add({&heard, &Heard::Complete});
    missions->OnCurrentMissionInit.Add({&heard, &Heard::Current});
  }

  template <class T>
  T* Load(const std::string& path) {
    // The check is an EXPECT because gtest's fatal ASSERT cannot be used in a function that
    // returns a value. A missing asset is reported with its path and the caller still receives the
    // null.
    T* asset = engine::Assets::Get().Load<T>(path);
    EXPECT_TRUE(asset) << path;
    return asset;
  }
  InventoryItem* Item(const std::string& path) { return Load<InventoryItem>(path); }
  CharacteristicUnit* Unit(const std::string& name) {
    // The lookup goes through the manager's current collection, so LoadPlay must have run first.
    return CharacteristicManager::Collection()->FindUnitByName(name);
  }
  DisplayNode* Node(const std::string& guid) {
    // The guid is the short text from the graph JSON, such as "b". Tests compare the numeric
    // NodeId of the result, which is also what a slot stores.
    return engine::Cast<DisplayNode>(Load<NarrativeGraph>("story/G")->FindNodeByGuid(guid));
  }
  ProgressManager& slots() { return *ProgressManager::Instance(); }

  // Item names and amounts, in stack order.
  std::vector<std::string> Carried() const {
    std::vector<std::string> out;
    // One entry stands for one stack: two keys in the same stack read as "钥匙 x2", not as two
    // entries.
    for (const auto& s : InventoryManager::Instance()->Package().Items())
      out.push_back(s->Item()->itemName + " x" + std::to_string(s->Amount()));
    return out;
  }
  static std::vector<std::string> Names(const std::vector<engine::Ref<MissionConfig>>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m->name);
    return out;
  }
  std::vector<std::string> SlotNames() {
    std::vector<std::string> out;
    for (const Progress& p : slots().SaveProgress) out.push_back(p.progressName);
    return out;
  }
};

struct ProgressTest : ::testing::Test {
  // Games made one after another in a test share the save folder, which is how a later run finds
  // what an earlier one stored. Tests that need an empty store for every case make their own
  // folder instead.
  savetest::TempDir saveDir, contentDir;

  void SetUp() override {
    Write("story/G", kGraph);
    Write("story/Data", R"({"type":"NarrativeDataBase"})");
    Write("i/Key", R"({"type":"InventoryItem","itemName":"钥匙","maxAmount":5})");
    Write("i/Letter", R"({"type":"InventoryItem","itemName":"信"})");
    // The two characteristics differ in kind, one a number and one a text, so a restore has to
    // carry both value fields.
    Write(
        "c/Health",
        R"({"type":"CharacteristicUnit","characteristicType":0,"intvalue":50,"intvalueMax":100,"intDefaultValue":50})");
    Write(
        "c/Mood",
        R"({"type":"CharacteristicUnit","characteristicType":2,"stringvalue":"平静","stringDefaultValue":"平静"})");
    Write("c/All", R"({"type":"CharacteristicCollection","collection":["c/Health","c/Mood"]})");
    // These files hold nothing but their type, so the names the tests expect, such as "Escape",
    // come from the last part of the path.
    for (const char* m : {"m/Escape", "m/Search", "m/Hide"}) Write(m, R"({"type":"MissionConfig"})");
    Write("lists/Graphs", R"({"type":"AssetCollection","typeName":"NarrativeGraph","assets":["story/G"]})");
    Write("lists/Items",
          R"({"type":"AssetCollection","typeName":"InventoryItem","assets":["i/Key","i/Letter"]})");
    Write(
        "lists/Missions",
        R"({"type":"AssetCollection","typeName":"MissionConfig","assets":["m/Escape","m/Search","m/Hide"]})");
  }
  // Paths are given as assets refer to each other, without the extension. Writing a path again
  // replaces the file, which a later test uses to extend the list of graphs.
  void Write(const std::string& path, const std::string& json) {
    fs::path file = contentDir / (path + ".json");
    fs::create_directories(file.parent_path());
    savetest::WriteBytes(file, json);
  }

  // A slot of the first run, made while it plays node "b" with variables, items, characteristics and
  // missions.
  static Progress PlayAndMakeSlot(Game& g, bool withStateLists = true) {
    // The play scene is loaded here, so the caller must not have done it already. The record is
    // only returned; keeping it in the store is left to the caller.
    g.LoadPlay();
    g.world.StepFrames(5);  // the player starts its graph
    // The jump comes after the player's own start at "a"; made earlier, it could be overridden by
    // that start and the slot would record the wrong node.
    g.player->PlayNarrative(g.Load<NarrativeGraph>("story/G"), g.Node("b"));
    g.player->DataBase()->SetData("visits", 3);
    g.player->DataBase()->SetData("door", std::string("开"));
    InventoryManager* inv = InventoryManager::Instance();
    // The letter goes in first although the registry lists the key first, so the order found after
    // a restore must be that of the package. The two keys share a stack, since a stack holds up to
    // five.
    inv->AddItem(g.Item("i/Letter"));
    inv->AddItem(g.Item("i/Key"));
    inv->AddItem(g.Item("i/Key"));
    // Both values differ from the defaults of 50 and "平静", so a restore that merely resets the
    // characteristics is noticed.
    g.characteristics->SetData(g.Unit("Health"), 80);
    g.characteristics->SetData(g.Unit("Mood"), std::string("紧张"));
    MissionConfig* escape = g.Load<MissionConfig>("m/Escape");
    // The missions are added as Search, Escape, Hide and the middle one is completed, leaving
    // Search and Hide as current. Registry order would put Escape first.
    g.missions->AddMission(g.Load<MissionConfig>("m/Search"));
    g.missions->AddMission(escape);
    g.missions->AddMission(g.Load<MissionConfig>("m/Hide"));
    g.missions->MissionCompletedHandler(escape);
    // Null in place of the collection and the mission line leaves those two lists of the slot
    // empty. The time is fixed so that the record is the same in every run.
    return CreateProgress("第一章", "Pandrel_Text", g.player->Graph(), g.player->Graph()->CurrentNode(),
                          g.player->DataBase()->Datas(), inv->Package().Items(),
                          withStateLists ? CharacteristicManager::Collection() : nullptr,
                          withStateLists ? &g.missions->MissionLine() : nullptr,
                          engine::DateTime{2026, 3, 5, 9, 7, 3});
  }
};

TEST_F(ProgressTest, ASlotOfOneRunRestoresStoryVariablesItemsCharacteristicsAndMissionsInTheNext) {
  Progress made;
  {
    // The first game is destroyed at the end of this block, so the next one has to get the slot
    // from the store.
    Game first(saveDir.path(), contentDir.path());
    made = PlayAndMakeSlot(first);
    EXPECT_EQ(made.graphId, first.Load<NarrativeGraph>("story/G")->GraphId());
    EXPECT_EQ(made.nodeId, first.Node("b")->NodeId());
    // If both nodes had the same id, the check above would pass for a slot that recorded the wrong
    // one.
    EXPECT_NE(made.nodeId, first.Node("a")->NodeId());
    first.slots().KeepProgress(made, 0);
  }

  Game next(saveDir.path(), contentDir.path());
  next.slots().InitProgressData();
  ASSERT_EQ(next.slots().SaveProgress, std::vector<Progress>{made});
  // Opening by name only remembers the slot and asks for a scene change. Nothing is restored until
  // OpenCurrentProgress runs in the play scene.
  next.slots().OpenProgress("第一章");
  EXPECT_TRUE(next.slots().ProgressOpened);

  // The scene change lands in play, which restores the opened slot on entry.
  next.LoadPlay();
  // Health is moved to 10 so that the 80 expected below can only come from the slot. The log is
  // cleared afterwards, because this change is announced as well.
  next.characteristics->SetData(next.Unit("Health"), 10);
  next.heard.log.clear();
  next.slots().OpenCurrentProgress();
  EXPECT_FALSE(next.slots().ProgressOpened);

  EXPECT_EQ(next.player->Graph()->CurrentNode()->NodeId(), next.Node("b")->NodeId());
  EXPECT_EQ(next.player->DataBase()->GetData<int>("visits"), 3);
  EXPECT_EQ(next.player->DataBase()->GetData<std::string>("door"), "开");
  EXPECT_EQ(next.Carried(), (std::vector<std::string>{"信 x1", "钥匙 x2"}));
  EXPECT_EQ(next.Unit("Health")->intvalue, 80);
  EXPECT_EQ(next.Unit("Mood")->stringvalue, "紧张");
  EXPECT_EQ(Game::Names(next.missions->MissionLine().completeMissions()), std::vector<std::string>{"Escape"});
  EXPECT_EQ(Game::Names(next.missions->MissionLine().currentMissions()),
            (std::vector<std::string>{"Search", "Hide"}));
  // Characteristics are announced in collection order, then the completed missions, then the
  // current ones, so listeners hear of a finished mission before those still running.
  EXPECT_EQ(next.heard.log, (std::vector<std::string>{"unit Health", "unit Mood", "done Escape",
                                                      "current Search", "current Hide"}));

  // The player's own start comes later and must not replace the restored story.
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  next.world.StepFrames(5);
  EXPECT_EQ(next.player->Graph()->CurrentNode()->NodeId(), next.Node("b")->NodeId());
  // The message is not queued by the restore itself, as the empty queue above shows; it arrives
  // within the following frames.
  ASSERT_EQ(MessageSystem::MsgQueue().size(), 1u);
  EXPECT_EQ(std::get<std::string>(MessageSystem::MsgQueue().front()),
            "进度<color=red><b>第一章</b></color>\n加载成功");
}

TEST_F(ProgressTest, TheRecordTravelsAsJsonTextInFieldOrder) {
  Progress p;
  p.progressName = "一";
  p.sceneName = "S";
  p.graphId = 5;
  p.nodeId = -3;
  p.itemStackDataList = {{"钥匙", 2}};
  // The variables are JSON kept as text inside a field, so their quotes appear escaped in the
  // outer text.
  p.narrativeDatasJson = R"([{"key":"k","type":"Int32","value":"1"}])";
  // The float 0.1 has no exact binary form. It must be written in its short form and still read
  // back as the same value for the round trip at the end to hold.
  p.characteristicDataList = {{"H", 1, 0.1f, "", true}};
  p.missionConfigDataList = {{"M", true}};
  // The date is written month first and padded to two digits, so 5 March becomes 03/05 and 9:07:03
  // becomes 09:07:03.
  p.saveTime = {2026, 3, 5, 9, 7, 3};
  const std::string text = JsonUtil::ToJson(p);
  EXPECT_EQ(
      text,
      R"({"progressName":"一","sceneName":"S","graphId":5,"nodeId":-3,"itemStackDataList":[{"itemName":"钥匙","amount":2}],)"
      R"("narrativeDatasJson":"[{\"key\":\"k\",\"type\":\"Int32\",\"value\":\"1\"}]",)"
      R"("characteristicDataList":[{"name":"H","intvalue":1,"floatvalue":0.1,"stringvalue":"","boolvalue":true}],)"
      R"("missionConfigDataList":[{"missionName":"M","completed":true}],"saveTime":"03/05/2026 09:07:03"})");
  EXPECT_EQ(JsonUtil::FromJson<Progress>(text), p);
}

TEST_F(ProgressTest, BothKeysAreWrittenByEveryKeepAndReadBackByTheNextStart) {
  {
    Game first(saveDir.path(), contentDir.path());
    // Raising the count from 1 to 2 stores it at once, before any slot exists. A stored count
    // alone does not make HasProgressData true.
    first.slots().AddMaxProgressCount();
    EXPECT_EQ(first.save->Load<int>(Keys::MaxProgressCountKey), 2);
    EXPECT_FALSE(first.slots().HasProgressData());
    first.slots().KeepProgress(PlayAndMakeSlot(first), 0);
    // An empty record is a valid slot and takes a place of its own; index 1 is usable because the
    // count was raised to 2.
    first.slots().KeepProgress(Progress{}, 1);
    EXPECT_TRUE(first.slots().HasProgressData());
  }
  Game next(saveDir.path(), contentDir.path());
  // The store is read directly before InitProgressData runs, so what was written is checked apart
  // from what the manager makes of it.
  EXPECT_EQ(next.save->Load<std::vector<Progress>>(Keys::ProgressKey).size(), 2u);
  next.slots().InitProgressData();
  EXPECT_EQ(next.SlotNames(), (std::vector<std::string>{"第一章", ""}));
  EXPECT_EQ(next.slots().SaveProgress[1], Progress{});
  EXPECT_EQ(next.slots().MaxProgressCount, 2);
}

TEST_F(ProgressTest, KeepingRespectsTheUsableCountReplacesListedSlotsAndNeverListsAnEqualRecordTwice) {
  Game g(saveDir.path(), contentDir.path());
  auto slot = [](const char* name) {
    Progress p;
    p.progressName = name;
    return p;
  };
  // The steps run in order on one game, and each starts from the list and count the previous one
  // left, so rows cannot be moved or dropped on their own.
  struct Step {
    const char* what;
    int addSlots;  // AddMaxProgressCount calls first
    Progress record;
    int index;
    std::vector<std::string> slots;
    bool stored;  // "Progress" is in the store afterwards
  };
  // The usable count starts at 1, so index 1 is refused in the first row. The fifth row raises the
  // count to 2 and the same index is then taken and appended.
  const Step steps[] = {
      {"index at the count: refused", 0, slot("A"), 1, {}, false},
      {"negative index: refused", 0, slot("A"), -1, {}, false},
      {"first slot appended", 0, slot("A"), 0, {"A"}, true},
      {"index 0 replaces", 0, slot("B"), 0, {"B"}, true},
      {"one more slot, appended at 1", 1, slot("C"), 1, {"B", "C"}, true},
      {"an equal record is not listed twice", 1, slot("C"), 3, {"B", "C"}, true},
      {"a different record is appended", 0, slot("D"), 2, {"B", "C", "D"}, true},
      {"index 1 replaces", 0, slot("E"), 1, {"B", "E", "D"}, true},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.addSlots; ++i) g.slots().AddMaxProgressCount();
    g.slots().KeepProgress(s.record, s.index);
    EXPECT_EQ(g.SlotNames(), s.slots) << s.what;
    // A refused keep must not write: after the first two rows the key is still absent from the
    // store.
    EXPECT_EQ(g.save->HasKey(Keys::ProgressKey), s.stored) << s.what;
    if (s.stored) {
      // After a successful keep the stored list and count have to equal those in memory, or the
      // next start would show different slots.
      EXPECT_EQ(g.save->Load<std::vector<Progress>>(Keys::ProgressKey), g.slots().SaveProgress) << s.what;
      EXPECT_EQ(g.save->Load<int>(Keys::MaxProgressCountKey), g.slots().MaxProgressCount) << s.what;
    }
  }
}

TEST_F(ProgressTest, StartUpReportsOnceWhateverTheStoreHolds) {
  struct Case {
    const char* what;
    // The two entries are stored independently of each other, so all four combinations are
    // covered.
    bool storeSlots, storeCount;
    size_t slots;
    int count;
    bool countStoredAfter;
  };
  const Case cases[] = {
      {"nothing stored", false, false, 0, 1, false},
      {"slots without a count: 1 is stored", true, false, 1, 1, true},
      {"slots and a count", true, true, 1, 4, true},
      {"a count alone", false, true, 0, 4, true},
  };
  for (const Case& c : cases) {
    // A new folder for each row keeps the entries of one row from reaching the next.
    savetest::TempDir folder;
    Game g(folder.path(), contentDir.path());
    Progress p;
    p.progressName = "x";
    // The values go straight to the save component, past the manager, so that a store can hold
    // slots without a count, which a keep does not produce.
    if (c.storeSlots) g.save->Save(Keys::ProgressKey, std::vector<Progress>{p});
    if (c.storeCount) g.save->Save(Keys::MaxProgressCountKey, 4);
    g.slots().InitProgressData();
    EXPECT_EQ(g.heard.reports, 1) << c.what;
    EXPECT_EQ(g.slots().SaveProgress.size(), c.slots) << c.what;
    EXPECT_EQ(g.slots().MaxProgressCount, c.count) << c.what;
    // A missing count is written back only when slots were found. With an empty store the count is
    // 1 in memory and nothing is stored.
    EXPECT_EQ(g.save->HasKey(Keys::MaxProgressCountKey), c.countStoredAfter) << c.what;
    if (c.countStoredAfter) {
      EXPECT_EQ(g.save->Load<int>(Keys::MaxProgressCountKey), c.count) << c.what;
    }
  }
}

TEST_F(ProgressTest, DamagedStoredSlotsReadAsNoneAndStartUpStillReports) {
  // The three values are text that does not parse, a list with a number where a name belongs, and
  // a single object where a list is expected. The single quotes belong to the SQL, as the text is
  // pasted into the statement.
  const char* damages[] = {
      "'{broken'",
      "'[{\"progressName\":5}]'",
      "'{\"progressName\":\"x\"}'",
  };
  for (const char* value : damages) {
    savetest::TempDir folder;
    {
      Game first(folder.path(), contentDir.path());
      first.slots().AddMaxProgressCount();
      first.slots().KeepProgress(Progress{}, 0);
    }
    // The entry is changed between the two runs, when the first game has already been destroyed
    // and the next has not yet read the store.
    savetest::ExecRaw(folder / "save.db",
                      std::string("UPDATE entries SET value = ") + value + " WHERE name = 'Progress'");
    Game next(folder.path(), contentDir.path());
    // The capture starts after the game is built, so the lines it holds come from reading the
    // damaged slots.
    engine::LogCapture logs;
    next.slots().InitProgressData();
    EXPECT_TRUE(next.slots().SaveProgress.empty()) << value;
    // The count is an entry of its own and outlives the damage: the 2 stored by the first run is
    // still read.
    EXPECT_EQ(next.slots().MaxProgressCount, 2) << value;
    EXPECT_EQ(next.heard.reports, 1) << value;
    EXPECT_FALSE(logs.lines().empty()) << value;
  }
}

TEST_F(ProgressTest, OpeningPicksTheFirstSlotOfThatNameAndChangesSceneWithOnlyTheSceneName) {
  Game g(saveDir.path(), contentDir.path());
  Progress a, b;
  // The two slots share a name and differ in scene, so the scene shows which one was picked.
  a.progressName = b.progressName = "同名";
  a.sceneName = "SceneA";
  b.sceneName = "SceneB";
  g.slots().SaveProgress = {a, b};
  struct Case {
    const char* name;
    Progress expected;
  };
  // Names must match in full: "同" is only the beginning of "同名" and finds nothing. A name without
  // a slot still opens, with an empty record and an empty scene name.
  const Case cases[] = {{"同名", a}, {"同", Progress{}}, {"", Progress{}}};
  for (const Case& c : cases) {
    // The flag and the counter are reset for each row, because all rows use the same game.
    g.slots().ProgressOpened = false;
    g.heard.opens = 0;
    g.slots().OpenProgress(c.name);
    EXPECT_TRUE(g.slots().ProgressOpened) << c.name;
    EXPECT_EQ(g.slots().currentProgress, c.expected) << c.name;
    EXPECT_EQ(g.heard.opens, 1) << c.name;
    EXPECT_EQ(g.machine->currentProcedureName, "ChangeSceneProcedure") << c.name;
    const ProcedureOwner& owner = *g.machine->currentOwner;
    // Only the scene name is handed over. The two keep flags are absent rather than set to false,
    // and reading an absent flag gives false.
    EXPECT_EQ(owner.ownerDataDic.size(), 1u) << c.name;
    EXPECT_EQ(owner.GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), c.expected.sceneName)
        << c.name;
    EXPECT_FALSE(owner.GetData<bool>(ChangeSceneProcedure::KeepUIFormKey)) << c.name;
    EXPECT_FALSE(owner.GetData<bool>(ChangeSceneProcedure::KeepBackgroundMusicKey)) << c.name;
  }
}

TEST_F(ProgressTest, ASlotNamingWhatTheSceneLacksIsRefusedWholeAndThePlayerIsTold) {
  struct Case {
    const char* what;
    // The game is passed along because some rows need a real id to alter, such as that of node "b"
    // plus one.
    void (*damage)(Progress&, Game&);
  };
  const Case cases[] = {
      {"an item the registry does not list",
       [](Progress& p, Game&) {
         // Each row spoils one thing in an otherwise complete slot, so the refusal can be put down
         // to that one thing.
         p.itemStackDataList.push_back({"地图", 1});
       }},
      {"a mission the registry does not list",
       [](Progress& p, Game&) {
         p.missionConfigDataList.push_back({"Fly", true});
       }},
      {"a characteristic the scene does not hold",
       [](Progress& p, Game&) {
         p.characteristicDataList.push_back({"Luck", 9, 0, "", false});
       }},
      {"a story graph the registry does not list",
       [](Progress& p, Game& g) { p.graphId = g.Load<NarrativeGraph>("story/G")->GraphId() + 1; }},
      {"a node the graph does not have", [](Progress& p, Game& g) { p.nodeId = g.Node("b")->NodeId() + 1; }},
      {"story variables that do not read", [](Progress& p, Game&) { p.narrativeDatasJson = "[{\"key\":"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    savetest::TempDir folder;
    Progress slot;
    {
      Game first(folder.path(), contentDir.path());
      slot = PlayAndMakeSlot(first);
      // The slot is altered while the first game still exists, since the id lookups load the graph
      // through it.
      c.damage(slot, first);
    }
    Game g(folder.path(), contentDir.path());
    g.LoadPlay();
    // The scene's own start: node "a", nothing carried.
    g.world.StepFrames(5);
    // 20 is neither the default 50 nor the slot's 80, so either a reset or a partial restore would
    // show.
    g.characteristics->SetData(g.Unit("Health"), 20);
    // With the variables emptied, a "visits" of 3 could only have come from the slot; a missing
    // number reads as 0.
    g.player->DataBase()->ClearAllData();
    engine::LogCapture logs;
    g.heard.log.clear();
    // The slot is set by hand, without OpenProgress, so that the refusal is tested at the restore
    // itself.
    g.slots().ProgressOpened = true;
    g.slots().currentProgress = slot;
    EXPECT_FALSE(g.slots().OpenCurrentProgress());
    // The flag is cleared on failure too, so the refused slot no longer counts as waiting to be
    // restored.
    EXPECT_FALSE(g.slots().ProgressOpened);
    // Nothing of it: a half-restored game would be neither the slot's nor the player's.
    EXPECT_EQ(g.player->Graph()->CurrentNode()->NodeId(), g.Node("a")->NodeId());
    EXPECT_TRUE(g.Carried().empty());
    EXPECT_EQ(g.Unit("Health")->intvalue, 20);
    EXPECT_TRUE(g.missions->MissionLine().currentMissions().empty());
    EXPECT_EQ(g.player->DataBase()->GetData<int>("visits"), 0);
    EXPECT_TRUE(g.heard.log.empty());
    EXPECT_TRUE(logs.Contains("is not loaded"));
    g.world.StepFrames(3);
    // The player gets exactly one message, again only after some frames, and it names the slot
    // that could not be loaded.
    ASSERT_EQ(MessageSystem::MsgQueue().size(), 1u);
    EXPECT_EQ(std::get<std::string>(MessageSystem::MsgQueue().front()),
              "进度<color=red><b>第一章</b></color>\n无法加载");
  }
}

TEST_F(ProgressTest, OpeningASlotTheRunningSceneCannotTakeLeavesThePlayerWhereTheyAre) {
  // The scene file makes this scene part of the content. "Elsewhere" gets one below as well, while
  // "Nowhere" has none and is therefore unknown.
  Write("scenes/Pandrel_Text", R"({"objects":[]})");
  Progress good;
  {
    Game first(saveDir.path(), contentDir.path());
    good = PlayAndMakeSlot(first);
  }
  // All three start as copies of a slot that loads, and differ from it only in the item or scene
  // changed here.
  Progress unknownItem = good, unknownScene = good, otherScene = good;
  unknownItem.itemStackDataList.push_back({"地图", 1});
  unknownScene.sceneName = "Nowhere";
  otherScene.itemStackDataList.push_back({"地图", 1});  // only looked at once its scene is loaded
  otherScene.sceneName = "Elsewhere";
  Write("scenes/Elsewhere", R"({"objects":[]})");
  struct Case {
    const char* what;
    const Progress* slot;
    bool opens;
  };
  const Case cases[] = {
      {"a slot the running scene takes", &good, true},
      {"a slot naming an item the running scene lacks", &unknownItem, false},
      {"a slot of a scene the build lacks", &unknownScene, false},
      {"a slot of another scene", &otherScene, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g(saveDir.path(), contentDir.path());
    // With a scene component and an active scene of the slot's name, the slot can be checked
    // against the running scene before anything is left.
    g.world.CreateObject("Scenes")->AddComponent<SceneComponent>();
    g.world.SetActiveScene(g.world.CreateScene("Pandrel_Text"));
    g.LoadPlay();
    g.world.StepFrames(5);
    // The player's start may already have queued something; only what the opening causes is
    // counted below.
    MessageSystem::MsgQueue().clear();
    // The record is passed directly instead of being looked up by name, as all four slots carry
    // the same one.
    g.slots().OpenProgress(*c.slot);
    EXPECT_EQ(g.slots().ProgressOpened, c.opens);
    EXPECT_EQ(g.heard.opens, c.opens ? 1 : 0);
    EXPECT_EQ(g.machine->currentProcedureName == "ChangeSceneProcedure", c.opens);
    if (c.opens) continue;  // the scene change is the flow's
    g.world.StepFrames(3);
    EXPECT_EQ(MessageSystem::MsgQueue().size(), 1u);
    EXPECT_EQ(g.player->Graph()->CurrentNode()->NodeId(), g.Node("a")->NodeId());
  }
}

TEST_F(ProgressTest, TheRestoredNodeShowsItsMusicButItsDataChangesAreNotAppliedAgain) {
  // Node "b" of this graph counts its visits in its event configuration and in an entry trigger, and plays
  // music from another; "a"'s exit would count too.
  Write("story/H", R"({"type":"NarrativeGraph","internal_guid":"h-1","StartingNode":"s","Nodes":[
    {"type":"VisualGraphStartNode","internal_guid":"s","Ports":[
      {"Name":"Exit","Direction":1,"CanBeRemoved":false,"guid":"s-exit","Connections":[{"node_guid":"a","port_guid":"a-in"}]}]},
    {"type":"StoryDisplayNode","internal_guid":"a","Ports":[
      {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"a-in","Connections":[{"node_guid":"s","port_guid":"s-exit"}]},
      {"Name":"Exit","Direction":1,"CanBeRemoved":false,"guid":"a-exit","Connections":[
        {"node_guid":"b","port_guid":"b-in"},{"node_guid":"leave","port_guid":"leave-in"}]}],
     "storyTexts":[{"storyText":"一"}]},
    {"type":"EventTriggerNode","internal_guid":"leave","Ports":[
      {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"leave-in","Connections":[{"node_guid":"a","port_guid":"a-exit"}]}],
     "config":"story/CountLeave"},
    {"type":"StoryDisplayNode","internal_guid":"b","Ports":[
      {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"b-in","Connections":[
        {"node_guid":"a","port_guid":"a-exit"},{"node_guid":"count","port_guid":"count-in"},{"node_guid":"music","port_guid":"music-in"}]}],
     "storyTexts":[{"storyText":"二"}],"eventConfig":"story/CountVisit"},
    {"type":"EventTriggerNode","internal_guid":"count","Ports":[
      {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"count-in","Connections":[{"node_guid":"b","port_guid":"b-in"}]}],
     "config":"story/CountEntry"},
    {"type":"MusicTriggerNode","internal_guid":"music","Ports":[
      {"Name":"Input","Direction":0,"CanBeRemoved":false,"guid":"music-in","Connections":[{"node_guid":"b","port_guid":"b-in"}]}],
     "musicClip":"music/Rain","volume":0.5}]})");
  // Each configuration adds one to a variable named after itself, so the variables count how often
  // each trigger ran.
  for (const char* key : {"CountVisit", "CountEntry", "CountLeave"})
    Write(std::string("story/") + key,
          std::string(R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":")") + key +
              R"(","actionType":1,"valueType":0,"intValue":1}]})");
  // This replaces the list from SetUp. Without "story/H" in the registry, the slot would be
  // refused because its graph is unknown.
  Write("lists/Graphs",
        R"({"type":"AssetCollection","typeName":"NarrativeGraph","assets":["story/G","story/H"]})");
  // The clip has to be a real sound file, as the test checks that it is playing. Its folder is
  // made here because the tone is not written through Write.
  engine::Tone tone;
  tone.seconds = 2;
  fs::create_directories(contentDir / "music");
  ASSERT_TRUE(engine::WriteToneWav((contentDir / "music/Rain.wav").string(), tone));

  Progress made;
  {
    Game first(saveDir.path(), contentDir.path());
    first.LoadPlay();
    first.world.StepFrames(5);
    NarrativeGraph* h = first.Load<NarrativeGraph>("story/H");
    first.player->PlayNarrative(h, engine::Cast<DisplayNode>(h->FindNodeByGuid("b")));
    // The ordinary entry counts once in each trigger, so the slot carries the value 1 for both
    // variables.
    ASSERT_EQ(first.player->DataBase()->GetData<int>("CountVisit"), 1);
    ASSERT_EQ(first.player->DataBase()->GetData<int>("CountEntry"), 1);
    made = CreateProgress("雨", "Pandrel_Text", first.player->Graph(), first.player->Graph()->CurrentNode(),
                          first.player->DataBase()->Datas(), {}, nullptr, nullptr, {});
  }
  Game g(saveDir.path(), contentDir.path());
  // Audio is added only in the second run, where the restored music is looked for.
  AudioComponent* audio = g.world.CreateObject("Audio")->AddComponent<AudioComponent>();
  g.LoadPlay();
  // The graph is swapped before the first frame so that the player's own start uses it and stands
  // at "a", the node whose exit trigger is being watched.
  g.player->graph = g.Load<NarrativeGraph>("story/H");
  g.world.StepFrames(5);  // the scene's own start at "a", left by the restore without its exit trigger
  ASSERT_EQ(g.player->Graph()->CurrentNode()->internal_guid, "a");
  g.slots().currentProgress = made;
  ASSERT_TRUE(g.slots().OpenCurrentProgress());
  EXPECT_EQ(g.player->Graph()->CurrentNode()->internal_guid, "b");
  // 1 is the value from the slot. Had the restore applied the node's data changes again, this and
  // the next line would read 2.
  EXPECT_EQ(g.player->DataBase()->GetData<int>("CountVisit"), 1);
  EXPECT_EQ(g.player->DataBase()->GetData<int>("CountEntry"), 1);
  // The restore leaves "a" without taking its exit, so the trigger connected to that exit has not
  // run.
  EXPECT_EQ(g.player->DataBase()->GetData<int>("CountLeave"), 0);
  engine::AudioSource* music = audio->MusicPlayer(g.Load<engine::AudioClipAsset>("music/Rain"));
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  // Played on from there, the story is a story as before: the next entry counts.
  NarrativeGraph* h = g.Load<NarrativeGraph>("story/H");
  // The same node is now entered in the ordinary way, which does apply its changes: 1 from the
  // slot plus 1 makes 2.
  g.player->PlayNarrative(h, engine::Cast<DisplayNode>(h->FindNodeByGuid("b")));
  EXPECT_EQ(g.player->DataBase()->GetData<int>("CountVisit"), 2);
}

TEST_F(ProgressTest, AKeepTheStoreDoesNotTakeIsNotListedAndThePlayerIsToldOnceARun) {
  for (bool failsBeforeStartUp : {false, true}) {
    SCOPED_TRACE(failsBeforeStartUp ? "the first failure comes before start-up" : "failures after start-up");
    savetest::TempDir folder;
    Game g(folder.path(), contentDir.path());
    Progress kept;
    kept.progressName = "留下的";
    // With a count of 2, index 1 is usable, so the failed keep there is due to the store and not
    // to the limit.
    g.slots().AddMaxProgressCount();
    ASSERT_TRUE(g.slots().KeepProgress(kept, 0));
    MessageSystem::MsgQueue().clear();
    // The helper is swapped only after one slot was stored, so there is a good list for the failed
    // keeps to leave alone.
    g.save->selectHelper = std::make_unique<RefusingSaveHelper>();
    // A write can fail before the manager has started up; that failure must still lead to one
    // message, not to none or two.
    if (failsBeforeStartUp) {
      EXPECT_FALSE(g.save->Save(Keys::LaunchGameCountKey, 4));
    }
    g.slots().InitProgressData();

    Progress lost;
    lost.progressName = "没存上";
    engine::LogCapture logs;
    // The first call would replace the stored slot and the second would append to it. Both must
    // leave the list as it was.
    EXPECT_FALSE(g.slots().KeepProgress(lost, 0));
    EXPECT_FALSE(g.slots().KeepProgress(lost, 1));
    EXPECT_EQ(g.SlotNames(), std::vector<std::string>{"留下的"});  // what the next launch finds
    EXPECT_TRUE(logs.Contains("slot list was not stored"));
    // Two more failing writes follow, one of them for a key that has nothing to do with slots.
    // They must not add messages.
    g.slots().AddMaxProgressCount();
    EXPECT_FALSE(g.save->Save(Keys::GameSettingKey, 1));
    // Outside play it waits for the game scene, whose entry shows it.
    EXPECT_TRUE(MessageSystem::MsgQueue().empty());
    // The second call must be without effect: the queue holds one message after both.
    g.slots().TellSaveFailure();
    g.slots().TellSaveFailure();
    g.world.StepFrames(2);
    ASSERT_EQ(MessageSystem::MsgQueue().size(), 1u);
    EXPECT_EQ(std::get<std::string>(MessageSystem::MsgQueue().front()), ProgressManager::kSaveFailedMessage);
  }
}

TEST_F(ProgressTest, ASlotWithoutStateListsLeavesCharacteristicsAndMissionsAsTheyAre) {
  Progress made;
  {
    Game first(saveDir.path(), contentDir.path());
    // Without the state lists the slot holds the story, its variables and the items only.
    made = PlayAndMakeSlot(first, false);
  }
  EXPECT_TRUE(made.characteristicDataList.empty());
  EXPECT_TRUE(made.missionConfigDataList.empty());
  Game g(saveDir.path(), contentDir.path());
  g.LoadPlay();
  // 33 is neither the default nor the 80 of the first run, so any write to Health by the restore
  // would be seen.
  g.characteristics->SetData(g.Unit("Health"), 33);
  g.missions->AddMission(g.Load<MissionConfig>("m/Hide"));
  g.heard.log.clear();
  // Setting the current slot is enough here; OpenCurrentProgress works from that record even
  // though OpenProgress was not called.
  g.slots().currentProgress = made;
  g.slots().OpenCurrentProgress();
  EXPECT_EQ(g.Unit("Health")->intvalue, 33);
  EXPECT_EQ(Game::Names(g.missions->MissionLine().currentMissions()), std::vector<std::string>{"Hide"});
  EXPECT_TRUE(g.heard.log.empty());
  // The lists the slot does carry are still restored, so the items are back although the missions
  // and characteristics stayed as they were.
  EXPECT_EQ(g.Carried(), (std::vector<std::string>{"信 x1", "钥匙 x2"}));
}

TEST_F(ProgressTest, RestoringMarksTheStorySkipFormSkipped) {
  Game g(saveDir.path(), contentDir.path());
  // The form is held through a Ref, so the check after the restore can tell whether it still
  // exists before reading it.
  engine::Ref<StorySkipUIForm> form = g.world.CreateObject("Skip")->AddComponent<StorySkipUIForm>();
  EXPECT_FALSE(form->Skiped);
  g.LoadPlay();
  // No slot is chosen in this test before the call; the form has to be marked all the same.
  g.slots().OpenCurrentProgress();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->Skiped);
}

TEST_F(ProgressTest, SaveTimeTextHasOneToSixPartsWithoutLeadingZeros) {
  Progress p;
  p.saveTime = {2026, 3, 5, 9, 7, 3};
  // The number says how many parts to show, from the year down to the second, and the fourth part
  // begins a new line. Anything outside 1 to 6 gives an empty text.
  const std::pair<int, const char*> cases[] = {
      {0, ""},
      {1, "2026年"},
      {2, "2026年3月"},
      {3, "2026年3月5日"},
      {4, "2026年3月5日\n9点"},
      {5, "2026年3月5日\n9点7分"},
      {6, "2026年3月5日\n9点7分3秒"},
      {7, ""},
      {-1, ""},
  };
  for (const auto& [detail, text] : cases) EXPECT_EQ(p.DateTimeToString(detail), text) << detail;
}

}  // namespace
