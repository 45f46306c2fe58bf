// The prison budget game: the ending table, the budget and the carousel, the heads-up panel, the
// ending screen with its fallback and finish panel, and the cheat dialogue.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/report_lines.h"
#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "extras/Register.h"
#include "extras/prison/PrisonCheatUIForm.h"
#include "extras/prison/PrisonEndingUIForm.h"
#include "extras/prison/PrisonGameLogic.h"
#include "extras/prison/PrisonGameUIForm.h"
#include "extras/prison/PrisonObject.h"
#include "state/message/MessageSystem.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// The ending table.

struct LookupCase {
  // One row for the table reader: a whole table as text, the names chosen, and the text that must
  // be found for them. The name also becomes the test's name, so it may hold only letters, digits
  // and underscores.
  const char* name;
  const char* table;
  std::vector<std::string> chosen;  // in the order of choosing
  const char* expected;             // nullptr: no line for that set
};

class EndingLookup : public ::testing::TestWithParam<LookupCase> {};

// Reads the table, turns the chosen names into a key and looks that key up. The key does not
// depend on order but keeps repeats, so "绳子" then "钥匙" finds the line "钥匙+绳子", while "a" twice
// finds "a+a" and not "a".
TEST_P(EndingLookup, FindsTheLineOfExactlyTheChosenSet) {
  const LookupCase& c = GetParam();
  // Rows with malformed lines make the reader log warnings; here only the lookup matters, and the
  // log is checked by the tests of malformed lines.
  engine::LogCapture log;
  auto endings = ReadPrisonEndings(c.table, "table");
  auto it = endings.find(PrisonEndingKeyOf(c.chosen));
  if (!c.expected)
    EXPECT_EQ(it, endings.end()) << it->second.description;
  else {
    // Asserted so that the end iterator is not read on the next line.
    ASSERT_NE(it, endings.end());
    EXPECT_EQ(it->second.description, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prison, EndingLookup,
    ::testing::Values(
        LookupCase{"ExactSet", "钥匙+绳子=逃了\n钥匙=开了门\n", {"钥匙", "绳子"}, "逃了"},
        LookupCase{"OrderOfChoiceDoesNotMatter", "钥匙+绳子=逃了\n", {"绳子", "钥匙"}, "逃了"},
        LookupCase{"ThreeNamesAnyOrder", "a+b+c=X\n", {"c", "a", "b"}, "X"},
        LookupCase{"ASubsetIsNotTheSet", "钥匙+绳子=逃了\n", {"钥匙"}, nullptr},
        LookupCase{"ASupersetIsNotTheSet", "钥匙+绳子=逃了\n", {"钥匙", "绳子", "书"}, nullptr},
        LookupCase{"ANameTwiceCountsTwice", "a+a=twice\na=once\n", {"a", "a"}, "twice"},
        LookupCase{"NamesAreNotTrimmed", "a =X\n", {"a"}, nullptr},
        LookupCase{"TheSpaceIsPartOfTheName", "a =X\n", {"a "}, "X"},
        LookupCase{"LetterCaseCounts", "Key=X\n", {"key"}, nullptr},
        LookupCase{"ACarriageReturnStaysInTheText", "a=X\r\nb=Y\r\n", {"a"}, "X\r"},
        LookupCase{"TheTextIsKeptAsWritten", "a=  十年后，你出狱了。  \n", {"a"}, "  十年后，你出狱了。  "},
        LookupCase{"NoTrailingLineFeed", "a=X\nb=Y", {"b"}, "Y"},
        LookupCase{"AnEmptyNameIsAName", "+a=X\n", {"", "a"}, "X"},
        LookupCase{"ALineWithoutEqualsIsSkipped", "a X\na=Y\n", {"a"}, "Y"},
        LookupCase{"TwoEqualsAreSkipped", "a=b=c\n", {"a"}, nullptr},
        LookupCase{"AnEmptyTextIsSkipped", "a+b=\n", {"a", "b"}, nullptr},
        LookupCase{"ABlankTextIsSkipped", "a+b= \t\n", {"a", "b"}, nullptr},
        LookupCase{"TheFirstOfTwoLinesForOneSetStays", "a+b=X\nb+a=Y\n", {"a", "b"}, "X"},
        LookupCase{"DifferentSetsNeverShareAnEnding", "ab=X\na+b=Y\n", {"ab"}, "X"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  const char* table;
  // Counted from 1, blank lines included: in "a=X\n\nb=c=d\n" the bad line is number 3.
  int line;  // the line named in the log
  const char* why;
  // The number of endings in the result, which shows that the lines after the bad one were still
  // read.
  size_t kept;  // lines read despite it
};

class MalformedLine : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLine, IsLoggedWithItsNumberAndSkippedAndReadingGoesOn) {
  const MalformedCase& c = GetParam();
  engine::LogCapture log;
  auto endings = ReadPrisonEndings(c.table, "prison table");
  EXPECT_EQ(endings.size(), c.kept);
  // Exactly one entry, so good lines log nothing and a bad line is named once. It is asserted
  // because the entry is read below.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  const std::string& text = log.lines()[0].text;
  EXPECT_NE(text.find("prison table: line " + std::to_string(c.line) + " skipped"), std::string::npos)
      << text;
  EXPECT_NE(text.find(c.why), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Prison, MalformedLine,
                         ::testing::Values(MalformedCase{"NoEquals", "a=X\nb Y\nc=Z\n", 2, "no \"=\"", 2},
                                           MalformedCase{"TwoEquals", "a=X\n\nb=c=d\nc=Z\n", 3,
                                                         "more than one", 2},
                                           MalformedCase{"EmptyText", "a+b=\nc=Z\n", 1, "empty", 1},
                                           MalformedCase{"RepeatedSet", "a+b=X\nc=Z\nb+a=Y\n", 3,
                                                         "the same objects as line 1", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrisonTable, BlankLinesAreNotMistakes) {
  engine::LogCapture log;
  // Covers an empty first line, a line of spaces only and an empty line between two entries. All
  // are passed over without a warning, unlike a line that has text but no equals sign.
  auto endings = ReadPrisonEndings("\na=X\n  \n\nb=Y\n", "table");
  EXPECT_EQ(endings.size(), 2u);
  EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------------------------------------------
// The game in a small scene: objects, logic, heads-up panel and ending screen, as the shipped scene
// wires them.

struct Item {
  std::string name;
  // Unsigned, like the game's own prices, so sums near the top of the range can wrap; one test
  // below depends on that.
  uint32_t cost;
};

struct Prison {
  engine::World world;
  PrisonGameLogic* logic = nullptr;
  std::vector<PrisonObject*> objects;
  PrisonGameUIForm* hud = nullptr;
  PrisonEndingUIForm* ending = nullptr;
  engine::Button *left = nullptr, *right = nullptr, *confirm = nullptr, *back = nullptr;
  engine::Text *cost = nullptr, *description = nullptr, *info = nullptr;
  engine::RectTransform *animPanel = nullptr, *endingPanel = nullptr, *finishPanel = nullptr;
  engine::CanvasGroup* endingGroup = nullptr;
  // The table is held here because the logic only refers to it.
  std::unique_ptr<engine::TextAsset> table = std::make_unique<engine::TextAsset>();
  std::vector<std::string> notices;
  // Kept as a member so that the destructor can remove the very delegate that was added. A notice
  // without arguments is stored as an empty text; otherwise the first argument must be a string,
  // or std::get throws.
  engine::Delegate<void(const MessageSystem::Notify&)> onNotify{[this](const MessageSystem::Notify& n) {
    notices.push_back(n.empty() ? "" : std::get<std::string>(n[0]));
  }};

  engine::Object* Ui(const std::string& name, engine::Object* parent) {
    engine::Object* o = world.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  engine::Button* MakeButton(const std::string& name, engine::Object* parent) {
    engine::Object* o = Ui(name, parent);
    o->AddComponent<engine::UiImage>();
    return o->AddComponent<engine::Button>();
  }

  // Builds the objects, the logic and both screens with everything inactive that reads its wiring
  // on waking, then switches them on at the end. The texts and panels the tests look at are
  // therefore the ones set by the first activation.
  Prison(uint32_t budget, const std::vector<Item>& items, const std::string& endings) {
    RegisterGameTypes();
    // Added before anything is switched on, so notices raised while the scene wakes are recorded
    // too.
    MessageSystem::OnNotifyPushed().Add(onNotify);
    table->text = endings;
    engine::Object* game = world.CreateObject("Game");
    game->SetActive(false);
    for (const Item& item : items) {
      engine::Object* o = world.CreateObject("Prison" + item.name);
      // A scale other than 1 shows that growing and shrinking work from the object's own size: a
      // chosen object goes to 2.4 and a dropped one returns to 2, not to 1.
      o->transform().localScale = glm::vec3(2.0f);
      PrisonObject* p = o->AddComponent<PrisonObject>();
      // The object's name in the scene carries a prefix, while this one is the name that the
      // endings, the reports and Find go by.
      p->objectObjName = item.name;
      p->cost = item.cost;
      objects.push_back(p);
    }
    logic = game->AddComponent<PrisonGameLogic>();
    logic->cost = budget;
    logic->endingAsset = engine::Ref<engine::TextAsset>(table.get());
    // The order of the items becomes the order of the carousel, so in these tests index 0 is the
    // first item given.
    for (PrisonObject* p : objects) logic->ObjectList.emplace_back(p);

    engine::Object* canvas = Ui("Hud", nullptr);
    canvas->AddComponent<engine::Canvas>();
    canvas->SetActive(false);
    engine::CanvasGroup* group = canvas->AddComponent<engine::CanvasGroup>();
    cost = Ui("Cost", canvas)->AddComponent<engine::Text>();
    left = MakeButton("Left", canvas);
    right = MakeButton("Right", canvas);
    confirm = MakeButton("Confirm", canvas);
    hud = canvas->AddComponent<PrisonGameUIForm>();
    hud->logic = logic;
    hud->costText = cost;
    hud->leftNextButton = left;
    hud->rightNextButton = right;
    hud->confirmButton = confirm;
    hud->canvasGroup = group;

    // The ending screen has a canvas and a group of its own, so it can fade independently of the
    // heads-up panel.
    engine::Object* screen = Ui("Ending", nullptr);
    screen->AddComponent<engine::Canvas>();
    screen->SetActive(false);
    endingGroup = screen->AddComponent<engine::CanvasGroup>();
    animPanel = Ui("AnimPanel", screen)->GetComponent<engine::RectTransform>();
    info = Ui("Info", &animPanel->object())->AddComponent<engine::Text>();
    endingPanel = Ui("EndingPanel", screen)->GetComponent<engine::RectTransform>();
    description = Ui("Description", &endingPanel->object())->AddComponent<engine::Text>();
    back = MakeButton("Back", &endingPanel->object());
    finishPanel = Ui("FinishPanel", screen)->GetComponent<engine::RectTransform>();
    ending = screen->AddComponent<PrisonEndingUIForm>();
    ending->logic = logic;
    ending->canvasGroup = endingGroup;
    ending->animPanel = animPanel;
    ending->endingPanel = endingPanel;
    ending->finishPanel = finishPanel;
    ending->descriptionText = description;
    ending->backButton = back;
    ending->AnimInfoText = info;
    // One second, which is 60 frames: the tests step 30 to be inside the animation and 70 to be
    // past it.
    ending->animTime = 1;

    // The logic wakes before the two screens that point to it, so they find its budget and its
    // table ready.
    game->SetActive(true);
    canvas->SetActive(true);
    screen->SetActive(true);
  }
  // The notice event is static and outlives this fixture. A delegate left in it would call into a
  // destroyed object when a later test raises a notice.
  ~Prison() { MessageSystem::OnNotifyPushed().Remove(onNotify); }

  // Returns the first object of that name, or records a failure and returns null. Click and Shown
  // use the result directly, so the name must be one of the items given to the constructor.
  PrisonObject* Find(const std::string& name) const {
    for (PrisonObject* p : objects)
      if (p->ObjName() == name) return p;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  // Goes straight to the object's own toggle: the first call chooses it, if the budget allows, and
  // the next one drops it. It does not ask whether the object is in sight, so tests can choose
  // hidden ones too.
  void Click(const std::string& name) { Find(name)->SelectChanged(); }
  bool Shown(const std::string& name) const { return Find(name)->object().activeSelf(); }
  static bool Shown(engine::Button* b) { return b->object().activeSelf(); }
  static bool Shown(engine::RectTransform* r) { return r->object().activeSelf(); }
  void Frames(int n) { world.StepFrames(n); }
};

// Priced for a budget of 10: a and c fill it exactly, while a and b overshoot it by one.
const std::vector<Item> kSixFiveFour = {{"a", 6}, {"b", 5}, {"c", 4}};

TEST(PrisonBudget, AChoiceOverTheBudgetIsRefusedAndAFullBudgetAsksForConfirmation) {
  Prison p(10, kSixFiveFour, "");
  EXPECT_EQ(p.cost->text(), "剩余：10积分");
  // Both arrows must be visible here; the check for hidden arrows further down uses "or" inside
  // EXPECT_FALSE, so it fails if even one is left showing.
  EXPECT_TRUE(Prison::Shown(p.left) && Prison::Shown(p.right));
  EXPECT_FALSE(Prison::Shown(p.confirm));
  p.Click("a");
  EXPECT_EQ(p.logic->CurrentSpend(), 6u);
  EXPECT_EQ(p.cost->text(), "剩余：4积分");
  p.Click("b");  // 6 + 5 > 10
  EXPECT_FALSE(p.Find("b")->Selected());
  EXPECT_EQ(p.logic->CurrentSpend(), 6u);
  // A refused choice changes nothing and says nothing: the spend stays at 6 and no notice is
  // pushed.
  EXPECT_TRUE(p.notices.empty());
  p.Click("c");  // 6 + 4 = 10
  EXPECT_EQ(p.logic->CurrentSpend(), 10u);
  EXPECT_FALSE(p.logic->CanChoose());
  EXPECT_EQ(p.cost->text(), "剩余：0积分");
  EXPECT_FALSE(Prison::Shown(p.left) || Prison::Shown(p.right));
  EXPECT_TRUE(Prison::Shown(p.confirm));
  // Compared as a whole list, so reaching the full budget must ask exactly once.
  EXPECT_EQ(p.notices, std::vector<std::string>{"选好了吗？"});
  // Dropping from full: the arrows come back, the confirmation goes.
  p.Click("a");
  // Dropping a gives back its 6, and the 4 spent on c remain.
  EXPECT_EQ(p.logic->CurrentSpend(), 4u);
  EXPECT_TRUE(Prison::Shown(p.left) && Prison::Shown(p.right));
  EXPECT_FALSE(Prison::Shown(p.confirm));
}

TEST(PrisonBudget, TheSpendIsReportedWithEveryChoice) {
  // Created before the game, so it is already listening when the first choice is made.
  test_reports::ReportLines reports;
  Prison p(5, {{"a", 2}, {"b", 3}}, "");
  p.Click("a");
  p.Click("b");
  // The second click on a drops it, so the spend runs 2, then 2 + 3 = 5, then 5 - 2 = 3. Each
  // amount is looked up on its own; their order is not checked.
  p.Click("a");
  EXPECT_TRUE(reports.Has("prison: spent 2/5"));
  EXPECT_TRUE(reports.Has("prison: spent 5/5"));
  EXPECT_TRUE(reports.Has("prison: spent 3/5"));
  EXPECT_TRUE(reports.Has("prison: dropped a"));
}

TEST(PrisonBudget, APriceNearTheTopOfItsRangeDoesNotWrapIntoTheBudget) {
  // In 32 bits 4 + 0xFFFFFFFF wraps round to 3, which would pass a plain comparison with the
  // budget of 10. The choice must be refused all the same.
  Prison p(10, {{"a", 4}, {"huge", 0xFFFFFFFFu}}, "");
  p.Click("a");
  p.Click("huge");
  EXPECT_FALSE(p.Find("huge")->Selected());
  EXPECT_EQ(p.logic->CurrentSpend(), 4u);
}

TEST(PrisonCarousel, ShowsOneObjectAndTheArrowsWrapAndPassOverChosenOnes) {
  // A budget of 100 against prices of 1 is out of reach, so the arrows are not taken away by a
  // full choice while the carousel is tested.
  Prison p(100, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, "");
  int shown = 0;
  for (PrisonObject* o : p.objects) shown += o->object().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "one object on enabling";
  // Placed explicitly, so the steps below do not depend on which object was shown on waking.
  p.logic->ShowObject(3);
  EXPECT_TRUE(p.Shown("d"));
  p.logic->NextRight();  // from the last to the first
  // One step right of index 3 is index 0 again, and one step left of 0 is 3.
  EXPECT_EQ(p.logic->CurrentIndex(), 0);
  EXPECT_TRUE(p.Shown("a"));
  EXPECT_FALSE(p.Shown("d"));
  p.logic->NextLeft();  // and back below the first
  EXPECT_EQ(p.logic->CurrentIndex(), 3);
  // Chosen objects stay in sight and are passed over.
  p.logic->ShowObject(1);
  p.Click("b");
  p.logic->ShowObject(2);
  p.Click("c");
  EXPECT_TRUE(p.Shown("b") && p.Shown("c"));
  p.logic->ShowObject(0);
  p.logic->NextRight();
  // From 0 the step passes over 1 and 2, which are chosen, and lands on 3. The unchosen object it
  // leaves is hidden, while the chosen ones stay visible.
  EXPECT_EQ(p.logic->CurrentIndex(), 3);
  EXPECT_TRUE(p.Shown("b") && p.Shown("c") && p.Shown("d"));
  EXPECT_FALSE(p.Shown("a"));
  // With every other object chosen, the arrows keep the current one.
  p.Click("d");
  p.logic->ShowObject(0);
  // With 1, 2 and 3 chosen, the search goes once round and ends where it began. It has to stop
  // after a full round, or it would not end at all.
  p.logic->NextRight();
  EXPECT_EQ(p.logic->CurrentIndex(), 0);
  p.logic->NextLeft();
  EXPECT_EQ(p.logic->CurrentIndex(), 0);
}

TEST(PrisonCarousel, NoObjectsLeaveNothingToShowAndNothingBreaks) {
  Prison p(10, {}, "");
  // With an empty list there is no count to wrap by, so both steps and the ending must cope with
  // zero objects and leave the index at 0.
  p.logic->NextRight();
  p.logic->NextLeft();
  p.logic->FireEnding();
  EXPECT_EQ(p.logic->CurrentIndex(), 0);
}

TEST(PrisonObjects, AChosenObjectGrowsAndStaysAndADroppedOneShrinksAndGoes) {
  Prison p(10, {{"a", 3}}, "");
  PrisonObject* a = p.Find("a");
  p.logic->ShowObject(0);
  p.Click("a");
  // Choosing only starts the scaling; the size changes as frames pass.
  EXPECT_TRUE(a->scaling());
  p.Frames(1);
  // Eased by clamp01(dt x 10) of the way: 2 -> 2.4 over a sixth in the first frame at 60 frames a second.
  EXPECT_NEAR(a->transform().localScale.x, 2.0f + 0.4f * (1.0f / 6.0f), 1e-4f);
  p.Frames(200);
  EXPECT_FALSE(a->scaling());
  // Exact equality is meant. Easing by a share of the remaining way only comes closer, so the
  // scaling has to end by setting the target itself, and the flag checked above is cleared by
  // then.
  EXPECT_EQ(a->transform().localScale, glm::vec3(2.0f) * 1.2f);
  EXPECT_TRUE(a->object().activeSelf());
  p.Click("a");
  p.Frames(200);
  EXPECT_EQ(a->transform().localScale, glm::vec3(2.0f));
  // A dropped object is hidden after its shrinking; the frames in between let it run its course.
  EXPECT_FALSE(a->object().activeSelf());
}

TEST(PrisonObjects, AHiddenObjectDoesNotScale) {
  Prison p(10, {{"a", 3}, {"b", 3}}, "");
  p.logic->ShowObject(0);
  p.Click("b");  // not shown: chosen, but not grown
  // Being out of sight does not prevent the choice; it only leaves out the growing, so the object
  // keeps its scale of 2.
  EXPECT_TRUE(p.Find("b")->Selected());
  EXPECT_FALSE(p.Find("b")->scaling());
  EXPECT_EQ(p.Find("b")->transform().localScale, glm::vec3(2.0f));
}

TEST(PrisonObjects, LabelsShowTheNameAndPriceAndFollowTheObject) {
  Prison p(10, {{"绳子", 3}, {"书", 4}}, "");
  engine::Object* names = p.Ui("Name", nullptr);
  engine::Text* name = names->AddComponent<engine::Text>();
  engine::Text* price = p.Ui("Price", nullptr)->AddComponent<engine::Text>();
  PrisonObject* rope = p.Find("绳子");
  // The labels are attached after the scene has woken, so their texts come from the next time the
  // object is shown, not from its creation.
  rope->nameText = name;
  rope->costText = price;
  p.logic->ShowObject(0);
  EXPECT_TRUE(names->activeSelf());
  EXPECT_EQ(name->text(), "绳子");
  EXPECT_EQ(price->text(), "3积分");
  p.logic->ShowObject(1);
  EXPECT_FALSE(names->activeSelf()) << "hidden with the object";
  EXPECT_FALSE(price->object().activeSelf());
}

// Confirming: the ending of the chosen set in any order of choice, or the fallback text.
struct ConfirmCase {
  // The clicks of each row cost exactly 10, the whole budget, because only a full choice brings up
  // the confirm button.
  const char* name;
  std::vector<std::string> clicks;
  const char* shown;
};

class PrisonConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(PrisonConfirm, ShowsTenYearsLaterThenTheEndingOfTheChosenSet) {
  const ConfirmCase& c = GetParam();
  test_reports::ReportLines reports;
  // Three of the possible full choices matter here: 6 + 4 with a text, 6 + 4 without a line, and 4
  // + 6 whose text is blank. The blank line is skipped when the table is read, so the last two
  // take the same path to the fallback text.
  Prison p(10, {{"钥匙", 6}, {"绳子", 4}, {"书", 4}, {"勺子", 6}}, "钥匙+绳子=你出狱了……\n书+勺子=  \n");
  for (const std::string& n : c.clicks) p.Click(n);
  p.confirm->Press();
  EXPECT_EQ(p.hud->canvasGroup->alpha, 0.0f) << "the panel steps aside";
  EXPECT_TRUE(Prison::Shown(p.animPanel));
  EXPECT_FALSE(Prison::Shown(p.endingPanel));
  EXPECT_EQ(p.info->text(), "十年后");
  // The screen takes input from the start of its fade, not only once it is fully visible.
  EXPECT_TRUE(p.endingGroup->interactable);
  // Half a second: the fade in has finished, but the animation's one second has not.
  p.Frames(30);
  EXPECT_EQ(p.endingGroup->alpha, 1.0f);
  EXPECT_EQ(p.description->text(), "") << "not before the animation's time";
  // 70 frames in all, ten more than the animation needs, so the panels have been swapped and the
  // text filled in.
  p.Frames(40);  // past 1 s of real time
  EXPECT_FALSE(Prison::Shown(p.animPanel));
  EXPECT_TRUE(Prison::Shown(p.endingPanel));
  EXPECT_FALSE(Prison::Shown(p.finishPanel));
  EXPECT_EQ(p.description->text(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Prison, PrisonConfirm,
    ::testing::Values(
        ConfirmCase{"TheListedSet", {"钥匙", "绳子"}, "你出狱了……"},
        ConfirmCase{"TheSameSetChosenTheOtherWay", {"绳子", "钥匙"}, "你出狱了……"},
        ConfirmCase{"AnUnlistedSetFallsBack", {"钥匙", "书"}, "卧槽？\n没考虑过这种情况\n那就没有结局了"},
        ConfirmCase{"ABlankTextFallsBack", {"书", "勺子"}, "卧槽？\n没考虑过这种情况\n那就没有结局了"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrisonEnding, BackPlaysTenYearsEarlierEmptiesTheChoiceAndFadesOut) {
  Prison p(10, {{"a", 6}, {"b", 4}}, "a+b=X\n");
  // Counts the drops through the objects' own event, so emptying the choice must tell each object
  // and not just reset the sum.
  int unselected = 0;
  for (PrisonObject* o : p.objects)
    o->UnSelectedEvent.Add(engine::Delegate<void()>([&unselected] { ++unselected; }));
  p.Click("a");
  p.Click("b");
  p.confirm->Press();
  p.Frames(70);
  // Asserted, because going back means nothing unless the ending was reached first.
  ASSERT_EQ(p.description->text(), "X");
  p.back->Press();
  // The choice is emptied at the press itself, before a frame passes, so the heads-up panel
  // already shows the full budget while the animation plays over it.
  EXPECT_EQ(p.logic->CurrentSpend(), 0u);
  EXPECT_EQ(unselected, 2) << "every object is dropped";
  for (PrisonObject* o : p.objects) {
    EXPECT_FALSE(o->Selected());
    EXPECT_FALSE(o->object().activeSelf()) << "nothing shows until an arrow";
    // The scale is back at once, without the eased shrinking that a single drop plays.
    EXPECT_EQ(o->transform().localScale, glm::vec3(2.0f));
  }
  EXPECT_EQ(p.hud->canvasGroup->alpha, 1.0f);
  EXPECT_EQ(p.cost->text(), "剩余：10积分");
  EXPECT_EQ(p.info->text(), "十年前");
  EXPECT_TRUE(Prison::Shown(p.animPanel));
  // Long enough for the one-second animation and the fade that follows it.
  p.Frames(100);
  EXPECT_EQ(p.endingGroup->alpha, 0.0f);
  EXPECT_FALSE(p.endingGroup->interactable);
  // An invisible screen that still caught input would lie over the heads-up panel and keep the
  // player from choosing again.
  EXPECT_FALSE(p.endingGroup->blocksRaycasts);
  EXPECT_EQ(p.logic->Cost(), 10u) << "the budget stays";
}

TEST(PrisonCheat, AfterTheCheatEveryFullChoiceShowsTheFinishPanelAlsoAfterBack) {
  // The prices add up to 15, the budget after the cheat. The table even has a line for that full
  // set, so an empty description below shows that the cheat takes precedence over the table.
  Prison p(10, {{"a", 6}, {"b", 4}, {"c", 5}}, "a+b=X\na+b+c=Y\n");
  p.logic->CheatGame(15);
  EXPECT_TRUE(p.logic->IsCheated());
  EXPECT_EQ(p.cost->text(), "剩余：15积分") << "the panel hears of the new budget";
  // The second round shows that going back empties the choice but forgets neither the cheat nor
  // the raised budget.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p.Click("a");
    p.Click("b");
    p.Click("c");
    ASSERT_TRUE(Prison::Shown(p.confirm));
    p.confirm->Press();
    p.Frames(70);
    EXPECT_TRUE(Prison::Shown(p.finishPanel));
    EXPECT_FALSE(Prison::Shown(p.endingPanel));
    EXPECT_EQ(p.description->text(), "");
    // The finish panel's own way back (the ending panel's button is hidden with it).
    p.ending->Back();
    p.Frames(100);
    EXPECT_EQ(p.endingGroup->alpha, 0.0f);
  }
  EXPECT_EQ(p.logic->Cost(), 15u);
}

TEST(PrisonCheat, ABudgetCutUnderTheSpendLeavesNothingToSpend) {
  Prison p(10, {{"a", 6}}, "");
  p.Click("a");
  // The budget of 3 is now below the 6 already spent. Subtracting these as unsigned numbers would
  // give 4294967293, so what is left has to be held at 0; the arrow is hidden as for a full
  // choice.
  p.logic->CheatGame(3);
  EXPECT_EQ(p.cost->text(), "剩余：0积分");
  EXPECT_FALSE(Prison::Shown(p.left));
  // A negative budget becomes 0 and does not turn into a huge unsigned number.
  p.logic->CheatGame(-5);
  EXPECT_EQ(p.logic->Cost(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// The cheat dialogue.

struct Dialogue {
  engine::World world;
  PrisonCheatUIForm* form = nullptr;
  engine::Text *text = nullptr, *option = nullptr;
  engine::Button* button = nullptr;
  engine::UiImage* face = nullptr;
  std::unique_ptr<engine::Texture2D> picture;
  int changed = 0, finished = 0;

  engine::Object* Ui(const std::string& name, engine::Object* parent) {
    engine::Object* o = world.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  // The lines are made once the world is there (their pictures belong to it).
  explicit Dialogue(const std::function<std::vector<PrisonCheatDialogue>()>& lines) {
    RegisterGameTypes();
    engine::Object* root = Ui("Cheat", nullptr);
    root->AddComponent<engine::Canvas>();
    // Inactive while the form is wired, so its first waking, in which it hides itself, happens
    // with all its fields and lines in place.
    root->SetActive(false);
    engine::Object* panel = Ui("Panel", root);
    text = Ui("Text", panel)->AddComponent<engine::Text>();
    // A text that the form has to clear: if it were left alone, the test would find it where it
    // expects an empty one.
    text->SetText("placeholder");
    engine::Object* b = Ui("Option", panel);
    b->AddComponent<engine::UiImage>();
    button = b->AddComponent<engine::Button>();
    option = Ui("OptionText", b)->AddComponent<engine::Text>();
    face = Ui("Face", panel)->AddComponent<engine::UiImage>();
    // The form sits on the panel, not on the root, so hiding itself leaves the root active and
    // Open needs to switch on only the panel.
    form = panel->AddComponent<PrisonCheatUIForm>();
    form->dialogueText = text;
    form->optionText = option;
    form->optionButton = button;
    form->faceImage = face;
    form->dialogues = lines();
    // Attached before the first activation, so a line shown too early would be counted and break
    // the test's expectation of zero changes.
    form->OnDialogueChanged.Add(engine::Delegate<void()>([this] { ++changed; }));
    form->OnDialogueFinish.Add(engine::Delegate<void()>([this] { ++finished; }));
    root->SetActive(true);
  }
  void Open() { form->object().SetActive(true); }
};

TEST(PrisonCheatDialogue, WaitsHiddenThenShowsEachLineAndFinishesAfterTheLast) {
  // Filled inside the function below and kept, so the picture on the face image can be compared
  // with the one the line was given.
  engine::Sprite* sprite = nullptr;
  Dialogue d([&sprite] {
    sprite = engine::Sprite::Create(nullptr, glm::vec4(0.0f), glm::vec2(0.5f));
    // The empty last part means that the line has no face.
    PrisonCheatDialogue first{"喂，新来的？", "谁？", {}};
    PrisonCheatDialogue second{
        "隔壁的老王。", "  ", {engine::Ref<engine::Sprite>(sprite), glm::vec3(6, -4, 9)}};
    return std::vector<PrisonCheatDialogue>{first, second};
  });
  EXPECT_FALSE(d.form->object().activeSelf()) << "hidden until the scene opens it";
  EXPECT_EQ(d.text->text(), "");
  EXPECT_EQ(d.form->DialogueIndex(), 0);
  EXPECT_EQ(d.changed, 0);

  d.Open();
  EXPECT_EQ(d.text->text(), "喂，新来的？");
  EXPECT_TRUE(d.button->object().activeSelf());
  EXPECT_EQ(d.option->text(), "谁？");
  EXPECT_FALSE(d.face->object().activeSelf()) << "a line without a face hides it";
  // Opening shows the first line and counts as one change; hiding at creation counted as none.
  EXPECT_EQ(d.changed, 1);

  d.button->Press();
  EXPECT_EQ(d.text->text(), "隔壁的老王。");
  EXPECT_FALSE(d.button->object().activeSelf()) << "a blank answer hides the button";
  EXPECT_TRUE(d.face->object().activeSelf());
  EXPECT_EQ(d.face->sprite.get(), sprite);
  EXPECT_EQ(d.face->object().GetComponent<engine::RectTransform>()->anchoredPosition(), glm::vec2(6, -4));
  EXPECT_EQ(d.changed, 2);
  EXPECT_EQ(d.finished, 0);

  // The button is hidden on this line, so its handler is called directly. There is no third line,
  // so this call finishes the dialogue: the finish event is raised, and the change event is not.
  d.form->OnOptionButtonClick();
  EXPECT_EQ(d.finished, 1);
  EXPECT_EQ(d.changed, 2);
  // The index never goes back: opening again finishes at once.
  d.form->object().SetActive(false);
  d.Open();
  EXPECT_EQ(d.finished, 2);
  // Finishing leaves the last line's text in place, also when the dialogue is opened again.
  EXPECT_EQ(d.text->text(), "隔壁的老王。");
}

// ---------------------------------------------------------------------------------------------------
// The shipped cell.

// Its table reads without a warning, and every line names a set of the cell's own objects that fills the
// budget exactly, so each ending can be reached; at least one full set has no line and falls back.
TEST(PrisonContent, EveryShippedEndingIsAFullSetOfTheCellsObjects) {
  engine::World world;
  RegisterGameTypes();
  // The content source must be set before the scene file is loaded from it.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  // Listening starts before the load, because the warnings of interest come from reading the scene
  // and its table.
  engine::LogCapture log;
  engine::LoadSceneFile(world, "Prison");
  PrisonGameLogic* logic = world.FindFirst<PrisonGameLogic>();
  // The rest of the test reads through this pointer, so it stops here if the scene holds no such
  // logic.
  ASSERT_TRUE(logic);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
  std::map<std::string, uint32_t> prices;
  for (const auto& ref : logic->ObjectList) {
    ASSERT_TRUE(ref.get());
    // Filed under the name the table uses. Two objects of one name would share an entry, with the
    // later price kept.
    prices[ref->ObjName()] = ref->Cost();
  }
  ASSERT_GE(prices.size(), 3u);
  // Without this check an empty table would pass the loop below without testing anything.
  ASSERT_FALSE(logic->EndingCompare().empty());
  for (const auto& [key, ending] : logic->EndingCompare()) {
    uint32_t sum = 0;
    std::string names;
    for (const std::string& n : key) {
      names += n + " ";
      // Checked before the price is read, because the map's index operator would add an unknown
      // name with a price of 0 and hide the mistake in the sum.
      ASSERT_TRUE(prices.count(n)) << "'" << n << "' is no object of the cell";
      sum += prices[n];
    }
    // The sum must equal the budget, not merely stay within it, since confirming is offered only
    // for a full choice.
    EXPECT_EQ(sum, logic->Cost()) << names;
  }
  // Count the full sets (each object at most once) and see that the table leaves some to the fallback.
  std::vector<uint32_t> costs;
  for (const auto& [n, c] : prices) costs.push_back(c);
  int full = 0;
  // Each mask stands for one set, with bit i for object i, and starting at 1 leaves out the empty
  // set. With prices 6, 4, 4 and a budget of 10, masks 3 and 5 are full, which makes two sets. The
  // shift needs fewer than 32 objects, and each further object doubles the work.
  for (uint32_t mask = 1; mask < (1u << costs.size()); ++mask) {
    uint32_t sum = 0;
    for (size_t i = 0; i < costs.size(); ++i)
      if (mask & (1u << i)) sum += costs[i];
    full += sum == logic->Cost() ? 1 : 0;
  }
  // Each line was shown above to be a full set, and the table holds a set only once. More full
  // sets than lines therefore means that at least one has no ending of its own.
  EXPECT_GT(full, int(logic->EndingCompare().size()));
}

}  // namespace
