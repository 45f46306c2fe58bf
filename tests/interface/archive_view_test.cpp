// The achievements view: cells in the order reached, the bar counting up a step per frame, the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/archive/ArchiveRegister.h"
#include "interface/archive/ArchiveView.h"
#include "interface/archive/Register.h"

namespace {

// Each test reaches its achievements first and then switches `root` on, since becoming active is
// what makes the view build its cells and start the count. `configs` keeps the reached configs
// alive for the whole test.
struct ArchiveViewTest : ::testing::Test {
  engine::World world;
  engine::Object* root = nullptr;
  ArchiveView* view = nullptr;
  engine::Slider* bar = nullptr;
  ArchiveInfoUI* info = nullptr;
  engine::Template cell;
  std::vector<std::unique_ptr<ArchiveConfig>> configs;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterArchiveTypes();
    RegisterArchiveScreenTypes();
    // A fixed clock makes the completion time predictable. Its single-digit month, day, minute and
    // second also show that the panel pads nothing with zeros.
    engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 9}; };
    cell.name = "ArchiveCell";
    // The ids are local to the template: `archiveNameText` points at the Text on child 2, a link
    // that each instantiated cell needs to its own child.
    cell.root = engine::Json::parse(R"({"id": 1, "name": "ArchiveCell", "components": [
        {"type": "RectTransform"},
        {"type": "ArchiveUIGrid", "archiveNameText": {"object": 2, "component": "Text"}}],
      "children": [{"id": 2, "name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");

    // Built switched off, as a view on a hidden page of the wall screen.
    root = world.CreateObject("Wall");
    root->SetActive(false);
    engine::Object* v = world.CreateObject("ArchiveView", root);
    v->AddComponent<engine::RectTransform>();
    engine::Object* content = world.CreateObject("Content", v);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    engine::Object* b = world.CreateObject("Bar", root);
    b->AddComponent<engine::RectTransform>();
    bar = b->AddComponent<engine::Slider>();
    // Longer than the count in most tests, so there the count ends at the number of achievements
    // and not at the end of the bar.
    bar->SetMaxValue(10);
    engine::Object* panel = world.CreateObject("Info", root);
    panel->AddComponent<engine::RectTransform>();
    info = panel->AddComponent<ArchiveInfoUI>();
    info->archiveNameText = world.CreateObject("Title", panel)->AddComponent<engine::Text>();
    info->dateTimeText = world.CreateObject("Date", panel)->AddComponent<engine::Text>();
    view = v->AddComponent<ArchiveView>();
    // The references are filled in while the parent is still off, so the view finds them when it
    // is first shown.
    view->content = engine::Ref<engine::RectTransform>(contentRect);
    view->gridPrefabs = engine::Ref<engine::Template>(&cell);
    view->progressSlider = engine::Ref<engine::Slider>(bar);
    view->archiveInfoUI = engine::Ref<ArchiveInfoUI>(info);
  }
  // Goes through the config's own completion call, so the achievement enters the list with the
  // clock's time, as it would in play.
  void Reach(const std::string& name, const std::string& title) {
    auto c = std::make_unique<ArchiveConfig>();
    c->archive->archiveName = name;
    c->archive->displayName = title;
    c->CompleteThisArchive();
    configs.push_back(std::move(c));
  }
  std::vector<std::string> Cells() {
    std::vector<std::string> out;
    for (auto& g : view->grids)
      if (auto* cellGrid = engine::Cast<ArchiveUIGrid>(g.get()))
        out.push_back(cellGrid->object().name + ":" + cellGrid->archiveNameText->text());
    return out;
  }
};

TEST_F(ArchiveViewTest, ShowingTheViewListsTheReachedAchievementsAndCountsOnePerFrame) {
  Reach("a", "初见");
  Reach("b", "重逢");
  Reach("c", "告别");
  root->SetActive(true);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"ArchiveCell (0):初见", "ArchiveCell (1):重逢",
                                               "ArchiveCell (2):告别"}));
  EXPECT_FALSE(bar->interactable);
  // Read before any step: the bar already stands at 1 when the view appears. Steps then give 2 and
  // 3, and the last two values show that it rests at the count of three.
  std::vector<float> values = {bar->value()};
  for (int i = 0; i < 4; ++i) {
    world.Step();
    values.push_back(bar->value());
  }
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 3, 3}));
  // The counting coroutine must end by itself at the target and not go on running each frame.
  EXPECT_FALSE(view->progressFadeCor.running());
}

TEST_F(ArchiveViewTest, ShowingItAgainRebuildsTheCellsRestartsTheCountAndClosesTheDetails) {
  Reach("a", "初见");
  Reach("b", "重逢");
  root->SetActive(true);
  world.StepFrames(3);
  // Index 1 is the second achievement reached, so the panel's title also proves that the click
  // hands over the cell's own record.
  auto* first = engine::Cast<ArchiveUIGrid>(view->grids.at(1).get());
  engine::PointerEventData click;
  first->OnPointerClick(click);
  EXPECT_TRUE(info->object().activeSelf());
  EXPECT_EQ(info->archiveNameText->text(), "重逢");
  EXPECT_EQ(info->dateTimeText->text(), "2025年1月9日\n14点5分9秒");

  root->SetActive(false);
  // Reached while the view is hidden; the new cell may appear only through the rebuild on the next
  // showing.
  Reach("c", "告别");
  root->SetActive(true);
  EXPECT_FALSE(info->object().activeSelf());
  EXPECT_EQ(info->archiveNameText->text(), "");
  // Numbering from 0 again with exactly three entries shows that the two old cells were dropped
  // and not added to.
  EXPECT_EQ(Cells(), (std::vector<std::string>{"ArchiveCell (0):初见", "ArchiveCell (1):重逢",
                                               "ArchiveCell (2):告别"}));
  // The count starts over from 1. Had it gone on from the earlier value of 2, two steps would not
  // be needed to arrive at 3.
  EXPECT_EQ(bar->value(), 1);
  world.StepFrames(2);
  EXPECT_EQ(bar->value(), 3);
}

TEST_F(ArchiveViewTest, AClickOnThePanelClosesIt) {
  Reach("a", "初见");
  root->SetActive(true);
  // Opens the panel straight through the view, without a cell, so that only the panel's own click
  // handling is under test.
  view->ShowArchiveInfoUI(ArchiveManager::Instance()->CompleteArchives()[0]);
  ASSERT_TRUE(info->object().activeSelf());
  engine::PointerEventData click;
  info->OnPointerClick(click);
  EXPECT_FALSE(info->object().activeSelf());
  EXPECT_EQ(info->dateTimeText->text(), "");
}

TEST_F(ArchiveViewTest, ABarShorterThanTheCountStopsAtItsMaximum) {
  for (int i = 0; i < 5; ++i) Reach(std::to_string(i), "成就" + std::to_string(i));
  // Five achievements against a bar that ends at 2: the count has to finish at the bar's maximum,
  // since a coroutine waiting for 5 would never see it.
  bar->SetMaxValue(2);
  root->SetActive(true);
  world.StepFrames(3);
  EXPECT_FALSE(view->progressFadeCor.running());
  EXPECT_EQ(bar->value(), 2);
}

TEST_F(ArchiveViewTest, WithoutABarOrACellTemplateTheViewStillShows) {
  Reach("a", "初见");
  // Both references are emptied before the view is shown. A missing bar must end the count, and a
  // missing template still yields one plain item per achievement.
  view->progressSlider = engine::Ref<engine::Slider>();
  view->gridPrefabs = engine::Ref<engine::Template>();
  root->SetActive(true);
  world.StepFrames(2);
  EXPECT_FALSE(view->progressFadeCor.running());
  // A bare item carries no achievement cell, so nothing is given to it.
  ASSERT_EQ(view->grids.size(), 1u);
  EXPECT_EQ(view->grids[0]->object().name, "Grid (0)");
  EXPECT_TRUE(Cells().empty());
}

}  // namespace
