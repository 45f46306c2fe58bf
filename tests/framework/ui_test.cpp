// Keyed forms: creation from the table, showing and hiding through the bus, release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "common/report_lines.h"
#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/ui/event_system.h"
#include "framework/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"

namespace {

// What happened, across forms and handlers, in order.
std::vector<std::string> journal;

// Writes each lifecycle call to the shared journal with the form's visibility at that moment,
// which lets the tests check order across the bus, the UI component and the forms. Counters and
// journal lines are written before a hook throws or calls back, so a failing call still leaves its
// trace.
class CountingForm : public UIFormBase {
  ENGINE_TYPE(CountingForm, UIFormBase)
 public:
  int opens = 0, closes = 0;
  bool throwOnOpen = false, throwOnClose = false;
  // Runs inside OnClose, before the optional throw, so a test can change the set of forms in the
  // middle of a close.
  std::function<void()> onClose;

  // Looks at the form's own switch, not at its parents, to tell whether the instance was still
  // switched off when it woke.
  void Awake() override {
    journal.push_back("awake " + uiFormName + (object().activeSelf() ? "" : " hidden"));
  }
  void OnOpen() override {
    ++opens;
    journal.push_back(std::string("open ") + uiFormName +
                      (object().activeInHierarchy() ? " shown" : " hidden"));
    if (throwOnOpen) throw std::runtime_error("open failed");
  }
  void OnClose() override {
    ++closes;
    journal.push_back(std::string("close ") + uiFormName +
                      (object().activeInHierarchy() ? " shown" : " hidden"));
    if (onClose) onClose();
    if (throwOnClose) throw std::runtime_error("close failed");
  }
  void OnDestroy() override { journal.push_back("destroy " + uiFormName); }
};

// Overrides nothing and so adds no journal lines of its own; it exists to be a form type that is
// not a CountingForm.
class OtherForm : public UIFormBase {
  ENGINE_TYPE(OtherForm, UIFormBase)
};

struct UiTest : ::testing::Test {
  engine::World world;
  EventComponent* bus = nullptr;
  UIComponent* ui = nullptr;
  // Owns the templates; the rows of `table` only refer to them. Holding them by pointer keeps
  // their addresses fixed when the vector grows, so the rows and the pointers returned by
  // AddTemplate stay valid.
  std::vector<std::unique_ptr<engine::Template>> templates;
  std::unique_ptr<UIPoolConfig> table = std::make_unique<UIPoolConfig>();

  // The journal outlives each test and is emptied first. Both form types are registered because
  // the templates name their component type by string. The bus is made before the UI component.
  void SetUp() override {
    journal.clear();
    RegisterFrameworkTypes();
    engine::Types::Register<CountingForm>();
    engine::Types::Register<OtherForm>();
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // Subscribed before the forms' own handlers, so it sees each event first.
    bus->Subscription<OpenUIFormSuccessEventArgs>(EventHandler([](EventArgs& e) {
      journal.push_back("event open " + static_cast<UIFormEventArgs&>(e).UIFormName);
    }));
    bus->Subscription<CloseUIFormSuccessEventArgs>(EventHandler([](EventArgs& e) {
      journal.push_back("event close " + static_cast<UIFormEventArgs&>(e).UIFormName);
    }));
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
  }

  // A template whose root is named `rootName` and carries a form of `type` named `formName`.
  engine::Template* AddTemplate(const std::string& formName, const std::string& type = "CountingForm",
                                const std::string& rootName = "") {
    auto t = std::make_unique<engine::Template>();
    t->name = "template " + formName;
    // The root's object name and the form's `uiFormName` are separate: opening goes by the form
    // name, and the root name only shows in the name of the instance. Left empty, the root name
    // falls back to the form name.
    t->root = {{"name", rootName.empty() ? formName : rootName},
               {"components", engine::Json::array({{{"type", type}, {"uiFormName", formName}}})}};
    // The row takes the raw address before ownership moves into `templates`; moving the unique_ptr
    // does not move the template itself.
    table->configs.push_back({engine::Ref<engine::Template>(t.get())});
    templates.push_back(std::move(t));
    return templates.back().get();
  }
  // Called once the rows are in place, so the UI component sees the complete table when it gets
  // it.
  void UseTable() { ui->currentPoolConfig = engine::Ref<UIPoolConfig>(table.get()); }
  // Gives null both when no form of that name has been made and when the form is of another type.
  CountingForm* Form(const std::string& name) { return ui->GetUIForm<CountingForm>(name); }
};

TEST_F(UiTest, OpeningTwiceMakesOneInstanceCreatedHiddenAndOpensItTwice) {
  AddTemplate("MainMenu");
  UseTable();
  test_reports::ReportLines reports;
  EXPECT_TRUE(ui->OpenUIForm("MainMenu"));
  CountingForm* form = Form("MainMenu");
  ASSERT_NE(form, nullptr);
  // Instances hang directly under the UI component's own object, not in the active scene.
  EXPECT_EQ(form->object().parent(), &ui->object());
  EXPECT_TRUE(ui->OpenUIForm("MainMenu"));
  // The same pointer and a pool of one show that the second open reuses the instance. In the
  // journal `awake` therefore stands once, while the event and OnOpen are repeated.
  EXPECT_EQ(Form("MainMenu"), form);
  EXPECT_EQ(ui->runtimePool.size(), 1u);
  EXPECT_EQ(form->opens, 2);
  // Registered and still hidden when the event goes out; its own creation step runs when first shown.
  EXPECT_EQ(journal, (std::vector<std::string>{"event open MainMenu", "awake MainMenu", "open MainMenu shown",
                                               "event open MainMenu", "open MainMenu shown"}));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"form: MainMenu opened", "form: MainMenu opened"}));
}

TEST_F(UiTest, RefusedOpensReturnFalseFireNothingAndLogOneLine) {
  AddTemplate("MainMenu");
  struct Case {
    const char* what;
    bool withTable;
    const char* name;
    const char* logged;
  };
  // `logged` is the piece of text that the one log line must contain: the unknown name in the
  // first case, the reason in the second, where the name itself would have been valid with a
  // table.
  const Case cases[] = {
      {"name not in the table", true, "NoSuchMenu", "NoSuchMenu"},
      {"no form table", false, "MainMenu", "no form table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    ui->currentPoolConfig = engine::Ref<UIPoolConfig>(c.withTable ? table.get() : nullptr);
    // Capturing starts after the table is assigned, so the count of one covers the refused open
    // alone.
    engine::LogCapture logs;
    EXPECT_FALSE(ui->OpenUIForm(c.name));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.Contains(c.logged));
    // A refused open must not leave an entry behind, not even an empty one under the asked name.
    EXPECT_TRUE(ui->runtimePool.empty());
  }
}

TEST_F(UiTest, ClosingAHiddenFormFiresAgainAndAnUnopenedNameIsRefused) {
  AddTemplate("PauseMenu");
  UseTable();
  // The name is in the table, but no instance has been made yet. Closing looks only at made forms
  // and does not create one.
  EXPECT_FALSE(ui->CloseUIForm("PauseMenu"));  // never opened
  EXPECT_TRUE(journal.empty());
  ui->OpenUIForm("PauseMenu");
  CountingForm* form = Form("PauseMenu");
  journal.clear();
  test_reports::ReportLines reports;
  EXPECT_TRUE(ui->CloseUIForm("PauseMenu"));
  EXPECT_FALSE(form->object().activeSelf());
  // Closing has no early exit for a form that is already hidden: the event and OnClose run a
  // second time, and the journal then reads `close PauseMenu hidden`.
  EXPECT_TRUE(ui->CloseUIForm("PauseMenu"));
  EXPECT_EQ(form->closes, 2);
  // OnClose runs before the form is hidden.
  EXPECT_EQ(journal, (std::vector<std::string>{"event close PauseMenu", "close PauseMenu shown",
                                               "event close PauseMenu", "close PauseMenu hidden"}));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"form: PauseMenu closed", "form: PauseMenu closed"}));
  EXPECT_EQ(Form("PauseMenu"), form);  // closing does not release
}

TEST_F(UiTest, CloseAllWalksTheFormsRegisteredWhenItBegan) {
  AddTemplate("A");
  AddTemplate("B");
  AddTemplate("C");
  UseTable();
  // With an empty pool this is a quiet no-op: no event and no exception.
  ui->CloseAllUIForm();  // nothing made yet
  EXPECT_TRUE(journal.empty());
  ui->OpenUIForm("B");
  ui->OpenUIForm("A");
  // B is hidden before the walk, to show that CloseAllUIForm takes hidden forms too and does not
  // pick just the shown ones.
  ui->CloseUIForm("B");
  // Adds C to the pool while the walk is under way. The walk began with B and A, so C is opened in
  // the middle of it, is not closed by it, and stays shown; A still gets its turn afterwards.
  Form("B")->onClose = [this] { ui->OpenUIForm("C"); };
  journal.clear();
  ui->CloseAllUIForm();
  EXPECT_EQ(journal, (std::vector<std::string>{"event close B", "close B hidden", "event open C", "awake C",
                                               "open C shown", "event close A", "close A shown"}));
  EXPECT_TRUE(Form("C")->object().activeSelf());
}

TEST_F(UiTest, ReleaseAllForgetsEveryFormWithoutClosingIt) {
  AddTemplate("A");
  AddTemplate("B");
  UseTable();
  ui->OpenUIForm("A");
  ui->OpenUIForm("B");
  // A Ref does not keep its target alive and turns false when the target is gone, so it can report
  // the release where a raw pointer could not.
  engine::Ref<CountingForm> a(Form("A"));
  journal.clear();
  ui->ReleaseAll();
  EXPECT_FALSE(a);  // gone at once
  EXPECT_EQ(Form("A"), nullptr);
  EXPECT_EQ(Form("B"), nullptr);
  // Once released, a name is treated like one that was never opened, so closing it is refused.
  EXPECT_FALSE(ui->CloseUIForm("A"));
  // The destroy lines are compared after a step, whereas the lookups above already fail right
  // after ReleaseAll.
  world.Step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"destroy B", "destroy A"}));  // last registered first, no OnClose
  journal.clear();
  EXPECT_TRUE(ui->OpenUIForm("A"));
  ASSERT_NE(Form("A"), nullptr);
  // A count of 1, together with a new `awake` line, shows that this is a new instance and not the
  // released one brought back.
  EXPECT_EQ(Form("A")->opens, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"event open A", "awake A", "open A shown"}));
}

TEST_F(UiTest, TheFirstTemplateOfANameWinsAndRowsWithoutAFormAreSkipped) {
  AddTemplate("A", "CountingForm", "First");
  AddTemplate("A", "CountingForm", "Second");
  AddTemplate("Plain", "Behaviour");  // a root without a form
  table->configs.push_back({});       // a row without a template
  // Set up before the table is handed over, so complaints about bad rows are caught whether they
  // come on assignment or on the first open.
  engine::LogCapture logs;
  UseTable();
  EXPECT_TRUE(ui->OpenUIForm("A"));
  // `First` is the root name of the earlier of the two rows for A, and `(Clone)` is what
  // instantiating appends.
  EXPECT_EQ(Form("A")->object().name, "First(Clone)");
  // Four rows leave one usable name: the second A is a duplicate, Plain has no form, and the last
  // row has no template.
  EXPECT_EQ(ui->ConfigPool.size(), 1u);
  EXPECT_EQ(logs.Count("form table"), 2);
}

TEST_F(UiTest, GetUIFormAnswersOnlyTheAskedTypeAndNeverCreates) {
  AddTemplate("Other", "OtherForm");
  UseTable();
  // The name is in the table, but a lookup must not create the form; the pool stays empty until
  // OpenUIForm is called.
  EXPECT_EQ(ui->GetUIForm<OtherForm>("Other"), nullptr);
  EXPECT_TRUE(ui->runtimePool.empty());
  ui->OpenUIForm("Other");
  EXPECT_NE(ui->GetUIForm<OtherForm>("Other"), nullptr);
  // Asking for the base type also finds the form, so the type check accepts derived classes and
  // does not want an exact match.
  EXPECT_NE(ui->GetUIForm<UIFormBase>("Other"), nullptr);
  EXPECT_EQ(ui->GetUIForm<CountingForm>("Other"), nullptr);
}

TEST_F(UiTest, OnlyTheRegisteredInstanceClosesItself) {
  AddTemplate("A");
  UseTable();
  ui->OpenUIForm("A");
  CountingForm* form = Form("A");
  // The copy carries the same `uiFormName` as the original but was never entered in the pool. If
  // Close went by name alone, closing the copy would close the registered form.
  engine::Object* copy = engine::Instantiate(form->object(), &ui->transform());
  journal.clear();
  copy->GetComponent<CountingForm>()->Close();
  EXPECT_TRUE(journal.empty());
  form->Close();
  EXPECT_EQ(journal, (std::vector<std::string>{"event close A", "close A shown"}));
  journal.clear();
  // Open and Close on the form itself take the same path as the calls on the UI component, with
  // the event first and the hook after it.
  form->Open();
  EXPECT_EQ(journal, (std::vector<std::string>{"event open A", "open A shown"}));
}

TEST_F(UiTest, AFailingHookReachesTheCallerAndTheFormStaysShown) {
  AddTemplate("A");
  UseTable();
  ui->OpenUIForm("A");
  CountingForm* form = Form("A");
  form->throwOnOpen = true;
  // Hidden again before the failing open, so the `activeSelf` check below proves that this open
  // showed the form before OnOpen threw.
  ui->CloseUIForm("A");
  EXPECT_THROW(ui->OpenUIForm("A"), std::runtime_error);
  EXPECT_TRUE(form->object().activeSelf());
  form->throwOnOpen = false;
  form->throwOnClose = true;
  // OnClose runs ahead of the hiding step, so its exception skips that step and the form stays
  // visible.
  EXPECT_THROW(ui->CloseUIForm("A"), std::runtime_error);
  EXPECT_TRUE(form->object().activeSelf());
}

TEST_F(UiTest, OpenAnswersFalseWhenALaterListenerHidesTheForm) {
  AddTemplate("A");
  UseTable();
  // Subscribed after the UI component was made, this handler hides the form once it has been shown
  // and OnOpen has run. The answer of OpenUIForm thus reflects whether the form is still shown at
  // the end, not whether OnOpen ran.
  bus->Subscription<OpenUIFormSuccessEventArgs>(EventHandler([this](EventArgs&) {
    if (CountingForm* f = Form("A")) f->object().SetActive(false);
  }));
  EXPECT_FALSE(ui->OpenUIForm("A"));
  EXPECT_EQ(Form("A")->opens, 1);
}

TEST_F(UiTest, FormsLiveUnderTheKeptRootAndAMovedFormIsPutBack) {
  AddTemplate("A");
  UseTable();
  EXPECT_EQ(ui->object().scene(), &world.keptScene());
  ui->OpenUIForm("A");
  CountingForm* form = Form("A");
  engine::Object* elsewhere = world.CreateObject("elsewhere");
  // Moved under an object of the ordinary scene, the form would be destroyed along with that
  // object; the next open has to bring it back first.
  form->transform().SetParent(&elsewhere->transform());
  ui->OpenUIForm("A");
  EXPECT_EQ(form->object().parent(), &ui->object());
  world.Destroy(elsewhere);
  // Forms sit in the kept scene, so unloading the active one leaves the instance and its
  // registration alone.
  world.UnloadScene(*world.activeScene());
  world.Step();
  EXPECT_EQ(Form("A"), form);
}

// --- which form draws on top ---

struct FormOrderTest : UiTest {
  // A form whose root canvas sorts at `order`.
  void AddCanvasForm(const std::string& name, int order) {
    // The canvas is added after the row is in the table. That works because the row refers to this
    // same template and the tests assign the table later.
    engine::Template* t = AddTemplate(name);
    t->root["components"].push_back({{"type", "Canvas"}, {"sortingOrder", order}});
  }
  // Reads the live instance, not the template, so the form must have been opened at least once.
  int Order(const std::string& name) { return Form(name)->GetComponent<engine::Canvas>()->sortingOrder; }
  // The shown forms from the back to the front, as they are drawn.
  std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    // Every canvas collected here is expected to sit on the same object as a form; one without a
    // form would lead to a null access.
    for (const engine::UiCanvasItems& c : engine::EventSystem::Get().CollectCanvases())
      names.push_back(c.canvas->GetComponent<UIFormBase>()->uiFormName);
    return names;
  }
};

TEST_F(FormOrderTest, AFormOpenedOverAHigherOneIsDrawnAboveItAndGoesBackWhenOpenedAlone) {
  AddCanvasForm("Wall", 100);
  AddCanvasForm("Ending", 600);
  AddCanvasForm("Main", 10);
  UseTable();
  ui->OpenUIForm("Ending");
  ui->OpenUIForm("Wall");
  // The template gives Wall 100, below the 600 of the shown Ending, so opening has to raise it for
  // this stay.
  EXPECT_GT(Order("Wall"), 600);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Ending", "Wall"}));
  // Closing the wall shows the ending screen again; reopening it over the main menu alone keeps the
  // order its template gives.
  ui->CloseUIForm("Wall");
  ui->CloseUIForm("Ending");
  ui->OpenUIForm("Main");
  ui->OpenUIForm("Wall");
  // The raise is not kept: with only Main at 10 showing, the template's 100 is enough and is
  // restored.
  EXPECT_EQ(Order("Wall"), 100);
  EXPECT_EQ(Order("Ending"), 600);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Main", "Wall"}));
}

// Both forms sort at 450, so order numbers alone cannot decide. Load is created first in both
// halves; only a rule based on the latest opening gives the two opposite results.
TEST_F(FormOrderTest, FormsOfEqualOrderStackByOpeningNotByCreation) {
  AddCanvasForm("Selector", 450);
  AddCanvasForm("Load", 450);
  UseTable();
  // Both made once, the load screen last; then the selector opens and the load screen over it, and
  // the other way round.
  ui->OpenUIForm("Load");
  ui->CloseUIForm("Load");
  ui->OpenUIForm("Selector");
  ui->OpenUIForm("Load");
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Selector", "Load"}));
  ui->CloseUIForm("Load");
  ui->CloseUIForm("Selector");
  ui->OpenUIForm("Load");
  ui->OpenUIForm("Selector");
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Load", "Selector"}));
}

TEST_F(FormOrderTest, TheCardLayerStaysOnTopOfFormsOpenedAfterIt) {
  AddCanvasForm("Card", 1000);
  AddCanvasForm("Ending", 600);
  AddCanvasForm("Main", 10);
  AddCanvasForm("Wall", 999);
  UseTable();
  ui->OpenUIForm("Card");
  ui->OpenUIForm("Ending");
  ui->OpenUIForm("Main");  // the card covers a scene change that opens the main menu
  EXPECT_EQ(Order("Card"), 1000);
  // One above Ending's 600. The shown Card at 1000 is left out when the highest order is sought,
  // otherwise Main would land at 1001 and cover it.
  EXPECT_EQ(Order("Main"), 601);
  // However high the stack, it stays under the card.
  ui->OpenUIForm("Wall");
  // Wall's own order of 999 leaves no whole number between it and the card, so opening Ending
  // again tests the upper limit: its order must still stay below 1000.
  ui->OpenUIForm("Ending");
  EXPECT_LT(Order("Ending"), 1000);
  EXPECT_EQ(DrawOrder().back(), "Card");
}

}  // namespace
