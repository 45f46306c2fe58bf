// GridView: items made from templates or bare, their names and view, deletion, and placeholders cleared.
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "interface/widgets/GridView.h"
#include "widgets_test_util.h"

namespace widgettest {
namespace {

// An item type of its own, used to tell typed from bare items. `value` is reflected, so a
// template's JSON can set it and a test can see that the data arrived.
class CellGrid final : public Grid {
  ENGINE_TYPE(CellGrid, Grid)
 public:
  int value = 0;
  void Reflect(engine::Archive& a) override {
    Grid::Reflect(a);
    a("value", value);
  }
};

// Supplies an active view whose `content` is already set, so tests can create items at once.
class GridViewTest : public InterfaceWidgetTest {
 protected:
  void SetUp() override {
    InterfaceWidgetTest::SetUp();
    engine::Types::Register<CellGrid>();
    engine::RectTransform* rt = Box("View", nullptr, {400, 400});
    content = Box("Content", &rt->object(), {400, 800});
    view = rt->object().AddComponent<GridView>();
    view->content = content;
  }
  std::vector<std::string> ChildNames() {
    std::vector<std::string> out;
    // Destroyed children can still be in the list, so only live ones are named.
    for (const auto& c : content->object().children())
      if (c->alive()) out.push_back(c->name);
    return out;
  }

  engine::RectTransform* content = nullptr;
  GridView* view = nullptr;
};

TEST_F(GridViewTest, BareItemsAreNumberedAndKnowTheirView) {
  Grid* a = view->CreateGrid();
  Grid* b = view->CreateGrid();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->object().name, "Grid (0)");
  EXPECT_EQ(b->object().name, "Grid (1)");
  EXPECT_EQ(a->parent.get(), view);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Grid (0)", "Grid (1)"}));
  EXPECT_EQ(view->grids.size(), 2u);
  // The typed call creates the item first and casts afterwards: the result is null, yet the count
  // below rises to 3.
  EXPECT_EQ(view->CreateGrid<CellGrid>(), nullptr);  // a bare item is no CellGrid, yet it is listed
  EXPECT_EQ(view->grids.size(), 3u);
}

TEST_F(GridViewTest, TemplateCopiesTakeTheTemplateName) {
  engine::Template cell;
  cell.root = engine::Json::parse(
      R"({"name": "Cell", "components": [{"type": "RectTransform"}, {"type": "CellGrid", "value": 7}]})");
  auto* first = view->CreateGrid<CellGrid>(&cell);
  auto* second = view->CreateGrid<CellGrid>(&cell);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->object().name, "Cell (0)");
  EXPECT_EQ(second->object().name, "Cell (1)");
  EXPECT_EQ(second->value, 7);
  EXPECT_EQ(second->parent.get(), view);
  EXPECT_EQ(second->object().parent(), &content->object());

  // A live object works as a template too; one without a Grid gets one.
  engine::Object* plain = world.CreateObject("Row");
  plain->AddComponent<engine::RectTransform>();
  engine::LogCapture log;
  Grid* row = view->CreateGrid(plain);
  ASSERT_NE(row, nullptr);
  // The number is the count of items already listed, whatever their template: two cells come
  // before it, so this is 2.
  EXPECT_EQ(row->object().name, "Row (2)");
  EXPECT_TRUE(log.Contains("has no Grid"));
  // The item made here gets a plain `Grid`, so the cast fails, but it is listed as the fourth.
  EXPECT_EQ(view->CreateGrid<CellGrid>(plain), nullptr);
  EXPECT_EQ(view->grids.size(), 4u);
}

TEST_F(GridViewTest, DeleteGridRemovesTheFirstMatchOnly) {
  engine::Template cell;
  cell.root = engine::Json::parse(R"({"name": "Cell", "components": [{"type": "CellGrid"}]})");
  // Gives Cell (0), (1) and (2) the values 1, 2 and 1, so two items match the condition below.
  for (int v : {1, 2, 1}) view->CreateGrid<CellGrid>(&cell)->value = v;
  view->DeleteGrid([](Grid* g) { return static_cast<CellGrid*>(g)->value == 1; });
  ASSERT_EQ(view->grids.size(), 2u);
  // Cell (0) went and the later match stayed. The remaining items keep their names; nothing is
  // renumbered.
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Cell (1)", "Cell (2)"}));
  view->DeleteGrid([](Grid*) { return false; });
  EXPECT_EQ(view->grids.size(), 2u);
}

TEST_F(GridViewTest, DeleteAllGridsEmptiesTheViewAndIsHarmlessWhenEmpty) {
  view->DeleteAllGrids();
  EXPECT_TRUE(view->grids.empty());
  Grid* a = view->CreateGrid();
  view->CreateGrid();
  // The reference turns empty when its object is destroyed, which shows that items are destroyed
  // and not just dropped from the list.
  engine::Ref<Grid> kept(a);
  view->DeleteAllGrids();
  EXPECT_TRUE(view->grids.empty());
  EXPECT_FALSE(kept);
  EXPECT_TRUE(ChildNames().empty());
  // With the list empty the numbering starts again at 0.
  EXPECT_EQ(view->CreateGrid()->object().name, "Grid (0)");
}

TEST_F(GridViewTest, ItemsDestroyedElsewhereMatchNothing) {
  Grid* a = view->CreateGrid();
  // Destroys the item behind the view's back, leaving a dead entry in `grids`.
  world.Destroy(&a->object());
  int asked = 0;
  // The condition would accept any item it was asked about, so a count of 0 proves that the dead
  // entry was skipped before the call.
  view->DeleteGrid([&](Grid*) { return ++asked > 0; });
  EXPECT_EQ(asked, 0);
  view->DeleteAllGrids();
  EXPECT_TRUE(view->grids.empty());
}

TEST_F(InterfaceWidgetTest, PlaceholdersUnderTheContentAreDestroyedWhenTheViewIsMade) {
  engine::RectTransform* rt = Box("View", nullptr, {400, 400});
  // Kept inactive so that `content` can be set before the view wakes, which is when the
  // placeholders are cleared.
  rt->object().SetActive(false);
  engine::RectTransform* content = Box("Content", &rt->object(), {400, 800});
  engine::RectTransform* a = Box("Placeholder", &content->object(), {50, 50});
  engine::RectTransform* inner = Box("Inner", &a->object(), {10, 10});
  engine::RectTransform* hidden = Box("Hidden", &content->object(), {50, 50});
  // An inactive child is left alone, as the check on `hiddenRef` shows. `Inner` goes because its
  // parent is destroyed.
  hidden->object().SetActive(false);
  auto* view = rt->object().AddComponent<GridView>();
  view->content = content;
  engine::Ref<engine::Object> placeholder(&a->object()), innerRef(&inner->object()),
      hiddenRef(&hidden->object());
  rt->object().SetActive(true);
  EXPECT_FALSE(placeholder);
  EXPECT_FALSE(innerRef);
  EXPECT_TRUE(hiddenRef);
  EXPECT_TRUE(content->alive());
}

TEST_F(InterfaceWidgetTest, NoContentMakesNoItem) {
  engine::RectTransform* rt = Box("View", nullptr, {400, 400});
  auto* view = rt->object().AddComponent<GridView>();
  engine::LogCapture log;
  // Without `content` an item has nowhere to go, so the call logs and returns null before anything
  // is listed.
  EXPECT_EQ(view->CreateGrid(), nullptr);
  EXPECT_TRUE(view->grids.empty());
  EXPECT_TRUE(log.Contains("no content"));
}

}  // namespace
}  // namespace widgettest
