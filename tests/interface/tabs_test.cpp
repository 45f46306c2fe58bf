// Tabs: which pages show after a sequence of choices, the fades, and the bar buttons.
#include <cmath>

#include "engine/ui/selectable.h"
#include "interface/widgets/TabGroup.h"
#include "widgets_test_util.h"

namespace widgettest {
namespace {

// `events` collects `+i` when tab i shows and `-i` when it hides, so one string holds the order of
// all changes. Tests choose tabs through the group or the bar buttons and then compare `events`
// and `Showing()`.
class WidgetTabsTest : public InterfaceWidgetTest {
 protected:
  // Three tabs, made inactive so the group wires them as a loaded scene would.
  void SetUp() override {
    InterfaceWidgetTest::SetUp();
    root = world.CreateObject("Tabs", canvas);
    root->SetActive(false);
    root->AddComponent<engine::RectTransform>();
    for (int i = 0; i < 3; ++i) {
      engine::RectTransform* page = Box("Page" + std::to_string(i), root, {100, 100});
      auto* group = page->object().AddComponent<engine::CanvasGroup>();
      group->alpha = 0.0f;  // authored hidden
      group->blocksRaycasts = false;
      group->interactable = false;
      engine::RectTransform* bar = Box("Bar" + std::to_string(i), root, {50, 20});
      bar->object().AddComponent<engine::UiImage>();
      auto* button = bar->object().AddComponent<engine::Button>();
      auto* tab = page->object().AddComponent<Tab>();
      // Buttons, canvas groups and handlers are all set while the root is inactive. Activating it
      // shows the first tab, and a handler added later would miss that `+0`.
      tab->tabBarButton = button;
      tab->panelCanvasGroup = group;
      tab->onShow.Add([this, i] { events += "+" + std::to_string(i); });
      tab->onHide.Add([this, i] { events += "-" + std::to_string(i); });
      tabs.push_back(tab);
    }
    group = root->AddComponent<TabGroup>();
    for (Tab* t : tabs) group->tabs.push_back(engine::Ref<Tab>(t));
    root->SetActive(true);
  }
  // One digit per tab in order: `010` means that only the second page shows.
  std::string Showing() {
    std::string s;
    for (Tab* t : tabs) s += t->Showing() ? "1" : "0";
    return s;
  }

  engine::Object* root = nullptr;
  TabGroup* group = nullptr;
  std::vector<Tab*> tabs;
  std::string events;
};

TEST_F(WidgetTabsTest, TheFirstTabShowsWhenTheGroupIsMade) {
  EXPECT_EQ(Showing(), "100");
  EXPECT_EQ(events, "+0");
  EXPECT_EQ(tabs[0]->group(), group);
  EXPECT_FALSE(tabs[0]->tabBarButton->interactable);
  EXPECT_TRUE(tabs[1]->tabBarButton->interactable);
}

// Each step chooses a tab (through the group); the pages that show afterwards.
struct ChoiceCase {
  std::vector<int> choices;
  std::string showing;
};

class TabChoiceTest : public WidgetTabsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TabChoiceTest, ShowsOneOrNone) {
  // Choosing the tab that is already showing hides it. Tab 0 shows from the start, so {0} ends
  // with none and {0, 0} with the first again; {2, 2, 1} goes 001, 000, 010.
  for (int c : GetParam().choices) group->ShowTab(tabs[size_t(c)]);
  EXPECT_EQ(Showing(), GetParam().showing);
  int shown = 0;
  for (Tab* t : tabs) {
    // A hidden page must not catch clicks meant for the shown one. The bar button is the opposite:
    // it is only usable while its page is hidden.
    EXPECT_EQ(t->panelCanvasGroup->blocksRaycasts, t->Showing());
    EXPECT_EQ(t->panelCanvasGroup->interactable, t->Showing());
    EXPECT_EQ(t->tabBarButton->interactable, !t->Showing());
    shown += t->Showing();
  }
  EXPECT_LE(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabChoiceTest,
                         ::testing::Values(ChoiceCase{{}, "100"}, ChoiceCase{{1}, "010"},
                                           ChoiceCase{{1, 2}, "001"},
                                           ChoiceCase{{0}, "000"},  // the showing tab hides
                                           ChoiceCase{{0, 0}, "100"}, ChoiceCase{{2, 2, 1}, "010"}));

TEST_F(WidgetTabsTest, BarButtonsChooseTheirTab) {
  tabs[2]->tabBarButton->Press();
  EXPECT_EQ(Showing(), "001");
  // The old tab hides before the new one shows, so listeners never see two at once.
  EXPECT_EQ(events, "+0-0+2");
  tabs[2]->tabBarButton->Press();  // the shown tab's button takes no clicks
  EXPECT_EQ(Showing(), "001");
}

TEST_F(WidgetTabsTest, PagesFadeToExactlyTheirTarget) {
  group->ShowTab(tabs[1]);
  float last = tabs[1]->panelCanvasGroup->alpha;
  int frames = 0;
  // The exact comparison is deliberate: the fade has to land on 1 and not merely come near it. The
  // limit of 100 ends the loop if it never does.
  while (tabs[1]->panelCanvasGroup->alpha != 1.0f && frames < 100) {
    world.Step();
    const float now = tabs[1]->panelCanvasGroup->alpha;
    EXPECT_GE(now, last);
    last = now;
    ++frames;
  }
  EXPECT_EQ(tabs[1]->panelCanvasGroup->alpha, 1.0f);
  EXPECT_LT(frames, 30);
  // Leaves the old page time to finish its own fade, which must reach exactly 0.
  world.StepFrames(30);
  EXPECT_EQ(tabs[0]->panelCanvasGroup->alpha, 0.0f);
}

TEST_F(InterfaceWidgetTest, PageWithoutGroupIsNotFaded) {
  engine::Object* o = world.CreateObject("Page", canvas);
  auto* tab = o->AddComponent<Tab>();
  tab->Show();
  EXPECT_TRUE(tab->Showing());
  // Frames are run while the tab is showing so that its update also takes place without a canvas
  // group.
  world.StepFrames(5);
  tab->Hide();
  EXPECT_FALSE(tab->Showing());
  // `Show()` acts on the tab directly, whereas this call goes through the tab's group. With none,
  // the tab stays hidden.
  tab->ShowThisTab();  // no group: nothing to ask
  EXPECT_FALSE(tab->Showing());
}

}  // namespace
}  // namespace widgettest
