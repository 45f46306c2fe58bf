// The save and load screens, opened from the game's own form templates on a headless world with a fixed
// frame clock, a fixed local time and a save folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "flow/progress/ProgressManager.h"
#include "framework/asset/AssetCollection.h"
#include "framework/asset/AssetManager.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/refusing_save_helper.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"
#include "interface/slots/ProgressKeepDialogueForm.h"
#include "interface/slots/ProgressKeepUIForm.h"
#include "interface/slots/ProgressUI.h"
#include "interface/slots/ProgressUIForm.h"
#include "interface/slots/Register.h"
#include "state/message/MessageSystem.h"
#include "story/narrative/NarrativeManager.h"
#include "story/narrative/NarrativeNode.h"

namespace {

namespace fs = std::filesystem;

// These are matched against the label's raw text, so the rich-text tags belong to the expected
// value. On the save screen the hint takes the place that holds the date on the load screen.
constexpr const char* kEmptyName = "<b><color=red><size=120%>新进度</size></color></b>";
constexpr const char* kEmptyHint = "<size=70%>点击保存当前进度</size>";
constexpr const char* kUsedHint = "<size=70%>点击覆盖当前进度</size>";
// The instant set by SlotRun's fixed local clock, as the panel, the saved message and a load row
// print it: month, day, hour, minute and second have no leading zeros, and a line break parts date
// from time.
constexpr const char* kNowText = "2025年1月9日\n14点5分9秒";

// A chain of three nodes, s to a to b. Every connection is written at both of its ports (s-exit
// names a-in, and a-in names s-exit), so a changed link has to be changed at both ends.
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

using test_files::TempDir;

fs::path ContentFolder() { return test_paths::Content(); }

// The game's content with a few test files laid over it.
struct Layered : engine::MemorySource {
  Layered() : MemorySource(std::make_shared<engine::FolderSource>(ContentFolder())) {}
};

// Slots made here differ only in name and second. Passing a different second gives two slots of
// the same name different save times, which is how a test tells them apart.
Progress Slot(const std::string& name, int second = 0) {
  Progress p;
  p.progressName = name;
  p.sceneName = "Pandrel_Text";
  p.saveTime = engine::DateTime{2024, 12, 31, 23, 59, second};
  return p;
}

// One game session with just enough in it to open the two screens: an event bus, a save component
// and the form component. The platform hooks, asset source, save folder, slot manager and message
// queue are reached through global access, so a new SlotRun takes them over from the one before.
// The component pointers point into `world` and are good only as long as it lives.
struct SlotRun {
  engine::World world;
  std::shared_ptr<Layered> source = std::make_shared<Layered>();
  EventComponent* bus = nullptr;
  UIComponent* ui = nullptr;
  int opens = 0;

  explicit SlotRun(const fs::path& saves) {
    engine::Platform::Get().headless = true;
    // The hook is global and some tests move it forward. Setting it here gives each new run the
    // same starting time again.
    engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 9}; };
    // Files are laid over under their full name, while assets are loaded without the extension:
    // "story/G.json" here is "story/G" to Load and in the asset list below.
    source->files["story/G.json"] = kGraph;
    source->files["lists/Graphs.json"] =
        R"({"type":"AssetCollection","typeName":"NarrativeGraph","assets":["story/G"]})";
    source->files["story/Data.json"] = R"({"type":"NarrativeDataBase"})";
    // The source has to be in place before the pool config is loaded further down, since that load
    // goes through it.
    engine::Assets::Get().SetSource(source);
    RegisterGameTypes();
    RegisterSlotScreenTypes();
    SaveComponent::SetSaveFolder(saves);
    world.CreateScene("Pandrel_Text");
    engine::Object* fw = world.CreateObject("GameFramework");
    bus = fw->AddComponent<EventComponent>();
    fw->AddComponent<SaveComponent>();
    engine::Object* forms = world.CreateObject("UI");
    // The object stays inactive while its component is added, so the pool config is already
    // assigned when the object is activated.
    forms->SetActive(false);
    ui = forms->AddComponent<UIComponent>();
    ui->currentPoolConfig = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
    forms->SetActive(true);
    // The handler captures this run by address, so a SlotRun has to stay where it was built and
    // must not be copied or moved.
    bus->Subscription<ProgressOpenEventArgs>(EventHandler([this](EventArgs&) { ++opens; }));
    // The queue is shared by the whole process. Without this, a test that builds several runs
    // would read the messages of an earlier one through Messages().
    MessageSystem::MsgQueue().clear();
  }

  ProgressManager& slots() { return *ProgressManager::Instance(); }
  // `usable` is set apart from the stored list and may exceed its size. The save screen shows the
  // difference as empty rows: one stored slot with three usable gives one used row and two empty
  // ones.
  void Store(std::vector<Progress> stored, int usable) {
    slots().SaveProgress = std::move(stored);
    slots().MaxProgressCount = usable;
  }
  // A form that cannot be found counts as not shown, so the answer is the same whether closing
  // removes the form or only deactivates it.
  bool Shown(const std::string& name) {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(name);
    return f && f->object().activeInHierarchy();
  }
  ProgressKeepUIForm* OpenKeep() {
    // A non-void function cannot use the ASSERT macros, so a failed opening is only recorded here
    // and the pointer may come back null.
    EXPECT_TRUE(ui->OpenUIForm("ProgressKeepMenu"));
    return ui->GetUIForm<ProgressKeepUIForm>("ProgressKeepMenu");
  }
  ProgressUIForm* OpenLoad() {
    EXPECT_TRUE(ui->OpenUIForm("ProgressMenu"));
    return ui->GetUIForm<ProgressUIForm>("ProgressMenu");
  }
  // The rows as "name | date" lines, in screen order.
  static std::vector<std::string> Rows(const std::vector<engine::Ref<ProgressUI>>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
      // A null row fails here and is then left out of the result, so the comparison in the caller
      // fails as well instead of the test crashing.
      EXPECT_TRUE(r && r->object().activeInHierarchy());
      // Each row shows its own labels, not the template's.
      if (r) {
        EXPECT_TRUE(r->progressNameText->transform().IsChildOf(r->transform()));
      }
      if (r) out.push_back(r->progressNameText->text() + " | " + r->saveTimeText->text());
    }
    return out;
  }
  // Taps a save row, types `name` into the panel and ends the edit; the panel with its check not yet landed.
  ProgressKeepDialogueForm* Name(ProgressKeepUIForm* form, size_t row, const std::string& name) {
    // Tapping the row is what hands its index to the panel's coverIndex. The name check is still
    // pending when this helper returns, so a caller has to step the world once before KeepShown
    // says anything about the name.
    form->progressUis.at(row)->Click();
    ProgressKeepDialogueForm* panel = form->dialogueForm.get();
    engine::InputField* field = panel->progressNameInputField.get();
    field->ActivateInputField();
    field->SetText(name);
    field->DeactivateInputField();
    return panel;
  }
  // Reads the button's own flag, so the answer does not depend on whether the panel around it is
  // active.
  bool KeepShown(ProgressKeepDialogueForm* panel) { return panel->keepButton->object().activeSelf(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    // The texts are copied out and the queue is left as it was, so it can be read again.
    for (const auto& m : MessageSystem::MsgQueue()) out.push_back(std::get<std::string>(m));
    return out;
  }
};

// Each test gets a new fixture and so an empty save folder. Tests that build a SlotRun per case
// make a folder per case too, which keeps one case's stored slots out of the next.
struct SlotScreensTest : ::testing::Test {
  TempDir saves;
};

TEST_F(SlotScreensTest, TheSaveScreenOffersEveryUsableSlotAndTheLoadScreenOnlyTheStoredOnes) {
  SlotRun run(saves.path());
  run.Store({Slot("第一章")}, 3);
  ProgressKeepUIForm* keep = run.OpenKeep();
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(SlotRun::Rows(keep->progressUis),
            (std::vector<std::string>{std::string("第一章 | ") + kUsedHint,
                                      std::string(kEmptyName) + " | " + kEmptyHint,
                                      std::string(kEmptyName) + " | " + kEmptyHint}));
  // On the save screen a row's index is its position in the list, for empty rows as well.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(keep->progressUis[size_t(i)]->coverIndex, i);
  EXPECT_FALSE(keep->dialogueForm->object().activeSelf());

  // Reopening remakes the rows rather than adding to them.
  run.ui->CloseUIForm("ProgressKeepMenu");
  run.Store({Slot("第一章"), Slot("第二章")}, 2);
  keep = run.OpenKeep();
  EXPECT_EQ(keep->progressUis.size(), 2u);
  // The row list is right at once, but the children under the root are counted only after a frame
  // has run, when just the two new rows may be left.
  run.world.Step();
  EXPECT_EQ(keep->root->transform().childCount(), 2);

  ProgressUIForm* load = run.OpenLoad();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(SlotRun::Rows(load->progressUis),
            (std::vector<std::string>{"第一章 | 2024年12月31日\n23点59分0秒",
                                      "第二章 | 2024年12月31日\n23点59分0秒"}));
  // Load rows carry no slot index and stay at -1, unlike the save rows above.
  EXPECT_EQ(load->progressUis[0]->coverIndex, -1);
}

TEST_F(SlotScreensTest, KeepingNeedsANameOfOneToTenUnitsThatIsNotBlankNorFiltered) {
  struct Case {
    const char* name;
    bool keep;
  };
  // Length is counted in UTF-16 units, not bytes or visible characters. Each emoji is a surrogate
  // pair of two units, so five make 10 and pass while six make 12 and fail; ten Chinese characters
  // pass although they take 30 bytes in UTF-8.
  const Case cases[] = {
      {"十个字的进度名字正好", true},  // exactly 10
      {"十一个字的进度名字超了", false},
      {"abcdefghij", true},
      {"abcdefghijk", false},
      {"😀😀😀😀😀", true},  // ten UTF-16 units
      {"😀😀😀😀😀😀", false},
      {"", false},
      {"   ", false},
      {"\u3000\u3000", false},  // ideographic spaces
      {" 旅途 ", true},
      {"我是笨蛋", false},  // the word filter empties the field
      {"stupid", false},
  };
  SlotRun run(saves.path());
  // All cases share one run and one empty slot. Nothing is ever kept, so row 0 stays empty
  // throughout.
  run.Store({}, 1);
  ProgressKeepUIForm* keep = run.OpenKeep();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressKeepDialogueForm* panel = run.Name(keep, 0, c.name);
    // This also shows that a button left visible by a passing case is hidden again when the panel
    // reopens.
    EXPECT_FALSE(run.KeepShown(panel));  // the check lands at the end of the frame
    run.world.Step();
    EXPECT_EQ(run.KeepShown(panel), c.keep);
    panel->cancelButton->Press();
  }
}

TEST_F(SlotScreensTest, KeepingReplacesAUsedSlotInPlaceOrFillsAnEmptyOneAndClosesTheScreen) {
  struct Case {
    size_t row;
    std::vector<std::string> after;
  };
  // Two slots are stored and three are usable: rows 0 and 1 replace in place, and row 2, one past
  // the stored list, appends.
  const Case cases[] = {
      {0, {"新名字", "乙"}},
      {1, {"甲", "新名字"}},
      {2, {"甲", "乙", "新名字"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TempDir folder;
    SlotRun run(folder.path());
    run.Store({Slot("甲"), Slot("乙")}, 3);
    ProgressKeepUIForm* keep = run.OpenKeep();
    ProgressKeepDialogueForm* panel = run.Name(keep, c.row, "新名字");
    EXPECT_EQ(panel->coverIndex, int(c.row));
    run.world.Step();
    ASSERT_TRUE(run.KeepShown(panel));
    panel->keepButton->Press();

    std::vector<std::string> names;
    for (const Progress& p : run.slots().SaveProgress) names.push_back(p.progressName);
    EXPECT_EQ(names, c.after);
    const Progress& made = run.slots().SaveProgress[c.row];
    EXPECT_EQ(made.sceneName, "Pandrel_Text");
    EXPECT_EQ(made.saveTime, (engine::DateTime{2025, 1, 9, 14, 5, 9}));
    EXPECT_EQ(made, panel->prepareSavedProgress);
    EXPECT_EQ(run.Messages(),
              (std::vector<std::string>{std::string("进度保存成功\n<color=red><b>新名字</b></color>\n") +
                                        kNowText}));
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FALSE(run.Shown("ProgressKeepMenu"));
    // Kept in the store too.
    EXPECT_EQ(GameEntry::Save()->Load<std::vector<Progress>>("Progress"), run.slots().SaveProgress);

    ProgressUIForm* load = run.OpenLoad();
    ASSERT_EQ(load->progressUis.size(), c.after.size());
    EXPECT_EQ(load->progressUis[c.row]->progressNameText->text(), "新名字");
    EXPECT_EQ(load->progressUis[c.row]->saveTimeText->text(), kNowText);
  }
}

TEST_F(SlotScreensTest, NothingIsKeptNorAnnouncedForAnUncheckedNameOrARefusedSlot) {
  struct Case {
    const char* what;
    const char* name;
    int index;  // -1: the tapped row's
  };
  const Case cases[] = {
      {"keep pressed before the check of a blank name", "  ", -1},
      {"keep pressed before the check of a long name", "一二三四五六七八九十一", -1},
      {"a slot past the usable count", "名字", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    SlotRun run(folder.path());
    run.Store({Slot("甲")}, 2);
    ProgressKeepUIForm* keep = run.OpenKeep();
    ProgressKeepDialogueForm* panel = run.Name(keep, 1, c.name);
    // Moves the panel from the tapped row to index 4, past the two usable slots, while the name
    // itself is acceptable.
    if (c.index >= 0) panel->UpdateProgressInfo(c.index);
    engine::LogCapture log;
    // Calls the handler directly, since the keep button is still hidden at this point. The handler
    // therefore has to reject a bad name itself and cannot lean on the button's visibility.
    panel->OnKeepButtonClick();
    ASSERT_EQ(run.slots().SaveProgress.size(), 1u);
    EXPECT_EQ(run.slots().SaveProgress[0].progressName, "甲");
    EXPECT_TRUE(run.Messages().empty());
    // Only the out-of-range slot is logged as refused; the two bad names leave no such line.
    EXPECT_EQ(log.Contains("refused"), c.index >= 0);
  }
}

TEST_F(SlotScreensTest, ASlotTheStoreDoesNotKeepIsNeitherListedNorAnnouncedAsSaved) {
  SlotRun run(saves.path());
  run.Store({Slot("甲")}, 2);
  // Swapped in after the run is built and before anything is kept, so the write made by the keep
  // button is the one that meets the refusing helper.
  GameEntry::Save()->selectHelper = std::make_unique<RefusingSaveHelper>();
  ProgressKeepUIForm* keep = run.OpenKeep();
  ProgressKeepDialogueForm* panel = run.Name(keep, 1, "新名字");
  run.world.Step();
  ASSERT_TRUE(run.KeepShown(panel));
  engine::LogCapture log;
  panel->keepButton->Press();
  // Other messages are allowed; only the success text must be absent.
  for (const std::string& m : run.Messages()) EXPECT_EQ(m.find("进度保存成功"), std::string::npos) << m;
  ASSERT_EQ(run.slots().SaveProgress.size(), 1u);
  EXPECT_EQ(run.slots().SaveProgress[0].progressName, "甲");
  EXPECT_TRUE(log.Contains("not kept by the store"));
  EXPECT_FALSE(run.Shown("ProgressKeepMenu"));
  ProgressUIForm* load = run.OpenLoad();
  EXPECT_EQ(load->progressUis.size(), 1u);
}

TEST_F(SlotScreensTest, TheSlotRecordsTheAuthoredGraphAndNodeOfTheRunningStoryOrNoneWithoutOne) {
  for (bool story : {true, false}) {
    SCOPED_TRACE(story ? "a story runs" : "no story");
    TempDir folder;
    SlotRun run(folder.path());
    NarrativeGraph* asset = engine::Assets::Get().Load<NarrativeGraph>("story/G");
    ASSERT_NE(asset, nullptr);
    if (story) {
      engine::Object* play = run.world.CreateObject("Play");
      auto* registry = play->AddComponent<AssetManager>();
      registry->collections.emplace_back(engine::Assets::Get().Load<AssetCollection>("lists/Graphs"));
      auto* player = play->AddComponent<NarrativeManager>();
      player->graph = asset;
      player->dataBase = engine::Assets::Get().Load<NarrativeDataBase>("story/Data");
      run.world.StepFrames(5);
      player->PlayNarrative(asset, engine::Cast<DisplayNode>(asset->FindNodeByGuid("b")));
      // A marker value: finding its key in the saved JSON shows that the running story's data went
      // into the slot.
      player->DataBase()->SetData("visits", 3);
      ASSERT_NE(player->Graph(), asset);  // a running copy
    }
    run.Store({}, 1);
    ProgressKeepUIForm* keep = run.OpenKeep();
    ProgressKeepDialogueForm* panel = run.Name(keep, 0, "存档");
    run.world.Step();
    panel->keepButton->Press();
    ASSERT_EQ(run.slots().SaveProgress.size(), 1u);
    const Progress& made = run.slots().SaveProgress[0];
    // The player runs a copy of the graph, so the ids are compared with those of the loaded asset.
    // With no story running, both are 0.
    EXPECT_EQ(made.graphId, story ? asset->GraphId() : 0);
    EXPECT_EQ(made.nodeId, story ? asset->FindNodeByGuid("b")->NodeId() : 0);
    EXPECT_EQ(made.narrativeDatasJson.find("visits") != std::string::npos, story);
  }
}

TEST_F(SlotScreensTest, ThePanelClockTicksEachRealSecondOnlyWhileShown) {
  SlotRun run(saves.path());
  run.Store({}, 1);
  ProgressKeepUIForm* keep = run.OpenKeep();
  keep->progressUis[0]->Click();
  ProgressKeepDialogueForm* panel = keep->dialogueForm.get();
  EXPECT_EQ(panel->timeText->text(), kNowText);
  engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 10}; };
  // The clock has moved on, but 30 frames are too few for a tick, so the label keeps its old text.
  // The 40 that follow bring the total to 70 and take it past one.
  run.world.StepFrames(30);
  EXPECT_EQ(panel->timeText->text(), kNowText);
  run.world.StepFrames(40);
  EXPECT_EQ(panel->timeText->text(), "2025年1月9日\n14点5分10秒");

  panel->cancelButton->Press();
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_FALSE(panel->updateTimeCor.running());
  engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 11}; };
  // Seventy frames were enough for a tick while the panel was shown, so an unchanged label means
  // the clock has stopped.
  run.world.StepFrames(70);
  EXPECT_EQ(panel->timeText->text(), "2025年1月9日\n14点5分10秒");

  // Shown again: an empty name, no keep button and the clock running from now.
  run.Name(keep, 0, "旧名字");
  run.world.Step();
  ASSERT_TRUE(run.KeepShown(panel));
  panel->cancelButton->Press();
  // No frame is stepped after this tap, so the cleared name, the hidden button and the new time
  // must all come from showing the panel, not from a later tick.
  keep->progressUis[0]->Click();
  EXPECT_EQ(panel->progressNameInputField->text(), "");
  EXPECT_FALSE(run.KeepShown(panel));
  EXPECT_EQ(panel->timeText->text(), "2025年1月9日\n14点5分11秒");
}

TEST_F(SlotScreensTest, TappingALoadRowOpensThatSlotAndClosesTheScreen) {
  SlotRun run(saves.path());
  run.Store({Slot("甲", 1), Slot("乙", 2)}, 2);
  ProgressUIForm* load = run.OpenLoad();
  ASSERT_EQ(load->progressUis.size(), 2u);
  std::vector<int> clicked;
  // The listener is bound by object address and member function, so the probe has to outlive the
  // click on that row.
  struct Probe {
    std::vector<int>* out;
    void On(int i) { out->push_back(i); }
  } probe{&clicked};
  load->progressUis[1]->OnClick.Add({&probe, &Probe::On});
  load->progressUis[1]->Click();
  EXPECT_EQ(run.opens, 1);
  EXPECT_TRUE(run.slots().ProgressOpened);
  EXPECT_EQ(run.slots().currentProgress, Slot("乙", 2));
  EXPECT_FALSE(run.Shown("ProgressMenu"));
  // The click passes on the load row's index of -1, which cannot identify a slot. The slot opened
  // is therefore checked through currentProgress.
  EXPECT_EQ(clicked, (std::vector<int>{-1}));

  // Reopened, it listens again: the next opening closes it too.
  load = run.OpenLoad();
  EXPECT_TRUE(run.Shown("ProgressMenu"));
  load->progressUis[0]->Click();
  EXPECT_EQ(run.opens, 2);
  EXPECT_EQ(run.slots().currentProgress, Slot("甲", 1));
  EXPECT_FALSE(run.Shown("ProgressMenu"));
}

TEST_F(SlotScreensTest, ARowOpensItsOwnSlotWhenTwoShareAName) {
  SlotRun run(saves.path());
  // Only the save times differ, so finding the slot by name would open the first one and fail the
  // check below.
  run.Store({Slot("甲", 1), Slot("甲", 2)}, 2);
  ProgressUIForm* load = run.OpenLoad();
  ASSERT_EQ(load->progressUis.size(), 2u);
  load->progressUis[1]->Click();
  EXPECT_EQ(run.slots().currentProgress, Slot("甲", 2));
}

}  // namespace
