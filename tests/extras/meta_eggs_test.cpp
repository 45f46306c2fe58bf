// The fake terminal's commands and boot text, the main-menu title that locks itself for good, and the
// crash noise's material, on a headless world with a fixed frame clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/world.h"
#include "engine/sdk/store_stand_in.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "extras/Register.h"
#include "extras/eastereggs/ComputerUIForm.h"
#include "extras/eastereggs/CrashNoiseUIEffect.h"
#include "extras/eastereggs/MainMenuTitleEasterEggs.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "services/vexmora/VexmoraManager.h"

namespace {

using Eggs = Constant::EasterEggs;

// --- The terminal ---

struct Terminal {
  engine::World world;
  ComputerUIForm* form = nullptr;
  engine::Object* panel = nullptr;
  engine::InputField* input = nullptr;
  int opened = 0, closed = 0, deleted = 0, shutdowns = 0;

  // Builds a small canvas tree by hand and wires the form as a scene would. The root is inactive
  // while the form is added and its fields are filled, so the activation at the end is the first
  // time the form wakes, and it finds its label, input, buttons and boot text in place.
  explicit Terminal(std::string launchInfo = "") {
    RegisterGameTypes();
    engine::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::Object* root = world.CreateObject("Terminal", canvas);
    root->AddComponent<engine::RectTransform>();
    root->SetActive(false);
    form = root->AddComponent<ComputerUIForm>();
    panel = world.CreateObject("Panel", root);
    panel->AddComponent<engine::RectTransform>();
    engine::Object* out = world.CreateObject("Output", panel);
    out->AddComponent<engine::RectTransform>();
    form->commandText = out->AddComponent<engine::Text>();
    engine::Object* in = world.CreateObject("Input", panel);
    in->AddComponent<engine::RectTransform>();
    input = in->AddComponent<engine::InputField>();
    form->commandInput = input;
    // Each pair joins an object name to the form field that is to hold its button, as a pointer to
    // member, so both buttons are built by the same lines and a further one needs just another
    // pair.
    for (auto [name, field] :
         {std::pair{"Enter", &ComputerUIForm::enterButton}, {"Close", &ComputerUIForm::closeButton}}) {
      engine::Object* b = world.CreateObject(name, panel);
      b->AddComponent<engine::RectTransform>();
      b->AddComponent<engine::UiImage>();
      form->*field = b->AddComponent<engine::Button>();
    }
    form->panel = panel->GetComponent<engine::RectTransform>();
    form->launchInfo = std::move(launchInfo);
    form->commandHeader = "$ ";
    // The counters are attached while the root is still inactive. Attached after the activation,
    // they would miss the close the form raises as it wakes, and the tests that count closes would
    // be off by one.
    form->OnUIOpenEvent.Add(engine::Delegate<void()>([this] { ++opened; }));
    form->OnUICloseEvent.Add(engine::Delegate<void()>([this] { ++closed; }));
    form->OnDeleteCommandInvoked.Add(engine::Delegate<void()>([this] { ++deleted; }));
    form->OnShutdownCommandInvoked.Add(engine::Delegate<void()>([this] { ++shutdowns; }));
    root->SetActive(true);
  }
  // Types `text` and presses the enter button; answers what the output gained.
  std::string Enter(const std::string& text) {
    // A copy, not a reference, because the press changes the output. The answer is cut off at the
    // old length, which relies on the output only growing: a press that emptied it would make
    // substr throw out_of_range. No frame is stepped here, so boot lines cannot slip into the
    // answer.
    const std::string before = form->output();
    input->SetText(text);
    form->enterButton->Press();
    return form->output().substr(before.size());
  }
};

TEST(Terminal, StartsClosedAndOpensWithItsBootText) {
  Terminal t("boot");
  EXPECT_FALSE(t.panel->activeSelf());
  EXPECT_EQ(t.closed, 1);                         // the close at creation is heard
  EXPECT_FALSE(t.form->commandText->richText());  // typed text is never read as tags
  t.form->OpenUIForm();
  EXPECT_TRUE(t.panel->activeSelf());
  EXPECT_EQ(t.opened, 1);
  t.form->closeButton->Press();
  EXPECT_FALSE(t.panel->activeSelf());
  // One close from creation and one from the button.
  EXPECT_EQ(t.closed, 2);
}

struct CommandCase {
  // One row of the command table: what is typed, what the output must gain, and whether the delete
  // event is raised.
  const char* typed;
  const char* appended;  // after the echoed line
  bool deletes;          // raises the delete event and keeps the typed text
};

const std::string kNotFound = "\n -bash: ";
const std::string kLsJoke = "\n你以为真的Linux系统啊？还能显示目录呢？想多了";

TEST(Terminal, AnswersItsCommandsAsTheTableSays) {
  const CommandCase cases[] = {
      {"ls", "\n你以为真的Linux系统啊？还能显示目录呢？想多了\n -bash: ls: command not found", false},
      {"LS", "\n你以为真的Linux系统啊？还能显示目录呢？想多了\n -bash: LS: command not found", false},
      {"sudo ls", "\n你以为真的Linux系统啊？还能显示目录呢？想多了\n -bash: sudo ls: command not found",
       false},
      {"pwd", "\n你以为真的Linux系统啊？还显示工作目录...想多了！\n -bash: pwd: command not found", false},
      {"Cd", "\n你以为真的Linux系统啊？cd你个头！\n -bash: Cd: command not found", false},
      {"git", "\n咋地？你想克隆几个仓库到游戏里啊？\n -bash: git: command not found", false},
      {"rm -rf /*", "\nDone", true},
      {"sudo rm -rf /*", "\nDone", true},
      {"RM-RF/*", "\nDone", true},
      {"shutdown", "\nDone", true},
      {"sudo shutdown", "\nDone", true},
      // Only the exact words count: no trimming, no prefixes.
      {" ls", "\n -bash:  ls: command not found", false},
      {"ls -la", "\n -bash: ls -la: command not found", false},
      {"git clone", "\n -bash: git clone: command not found", false},
      {"shutdown now", "\n -bash: shutdown now: command not found", false},
      {"", "\n -bash: : command not found", false},
      {"打开门", "\n -bash: 打开门: command not found", false},
  };
  // A fresh terminal for each row keeps the event counts and the input field from carrying over,
  // so a count of 1 belongs to that row alone.
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Terminal t;
    t.form->OpenUIForm();
    // The gain is the echo, made of a line feed, the header "$ " and the typed text, then the
    // row's answer. For "LS" it begins "\n$ LS" and ends "LS: command not found": letter case is
    // ignored when matching the joke but kept in both places where the text is repeated.
    EXPECT_EQ(t.Enter(c.typed), std::string("\n$ ") + c.typed + c.appended);
    EXPECT_EQ(t.deleted, c.deletes ? 1 : 0);
    // An ordinary command empties the input field for the next one, while a command that raises
    // the delete event leaves its text standing. The two shutdown rows belong to the second kind.
    EXPECT_EQ(t.input->text(), c.deletes ? c.typed : "");
    EXPECT_EQ(t.shutdowns, 0);  // no command raises it
  }
}

TEST(Terminal, TypedTagsStayTextAndTheOutputOnlyGrows) {
  Terminal t;
  t.form->OpenUIForm();
  // The first text holds a whole tag and the second an unclosed one. If the label read tags,
  // either could swallow characters of the output.
  t.Enter("<size=500>ls");
  t.Enter("<color=red");
  const std::string& shown = t.form->commandText->text();
  EXPECT_EQ(shown, t.form->output());
  // Searched for instead of compared, because the second command's echo and answer follow it in
  // the same output.
  EXPECT_NE(shown.find("\n$ <size=500>ls\n -bash: <size=500>ls: command not found"), std::string::npos);
  // Drawn as plain text, the tag's characters are all there.
  EXPECT_NE(t.form->commandText->label().parsedText().find("<size=500>"), std::string::npos);
  // No label: the terminal still answers and keeps its output.
  t.form->commandText = engine::Ref<engine::Text>();
  // Seven characters cover the echo of the command: a line feed, "$ ", "pwd" and the line feed
  // that opens the answer. That is enough to show that the command was handled without a label.
  EXPECT_EQ(t.Enter("pwd").substr(0, 7), "\n$ pwd\n");
  // No input field: enter does nothing.
  t.form->commandInput = engine::Ref<engine::InputField>();
  // The output is read from the form, not the label, since the label reference was cleared above.
  const std::string before = t.form->output();
  t.form->enterButton->Press();
  EXPECT_EQ(t.form->output(), before);
}

TEST(Terminal, BootLinesComeOneAtATimeAndReopeningStartsAgain) {
  // The middle line is empty on purpose: it must take its own turn and its own wait, and must not
  // be dropped when the text is split.
  Terminal t("first\n\nthird");
  // The physics step is set explicitly because the boot waits for one before its timed wait, so
  // the frame count below depends on it.
  t.world.time.fixedDeltaTime = 0.02f;
  t.form->OpenUIForm();
  EXPECT_EQ(t.form->output(), "\nfirst");  // the first line at once
  // The frame's end, the next physics step, then 0.2 s of game time: at 60 frames a second, the next
  // line comes 13 or 14 frames later.
  int frames = 0;
  // The limit of 100 frames ends the loop if the second line does not come; the upper bound below
  // then fails instead of the test hanging.
  while (t.form->output() == "\nfirst" && frames < 100) {
    t.world.Step();
    ++frames;
  }
  // 0.2 s is 12 frames at 60 a second, and the waits for the frame's end and the physics step add
  // one or two. The bounds leave a frame of slack on either side of the expected 13 or 14.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 15);
  EXPECT_EQ(t.form->output(), "\nfirst\n");  // the empty line stays
  // Game time: with the game stopped the boot waits.
  t.world.time.timeScale = 0;
  // A second of real time, five times the wait between lines, so a boot that counted real time
  // would have typed the third line by now.
  t.world.StepFrames(60);
  EXPECT_EQ(t.form->output(), "\nfirst\n");
  t.world.time.timeScale = 1;
  t.world.StepFrames(30);
  EXPECT_EQ(t.form->output(), "\nfirst\n\nthird");
  t.world.StepFrames(30);
  // The boot counts as running for a while after its last line is typed, so the flag is read only
  // after another half second.
  EXPECT_FALSE(t.form->booting());
  // Closing does not stop a boot; opening again empties the output and types it afresh.
  t.Enter("ls");
  t.form->OpenUIForm();
  // Three frames are 0.05 s, well short of the 0.2 s wait, so the form closes with just the first
  // line typed and the remaining two must arrive while it is closed.
  t.world.StepFrames(3);
  t.form->CloseUIForm();
  EXPECT_EQ(t.form->output(), "\nfirst");
  t.world.StepFrames(60);
  EXPECT_EQ(t.form->output(), "\nfirst\n\nthird");
}

// --- The main-menu title ---

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // save files.
    path_ =
        std::filesystem::temp_directory_path() / ("eggs_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code does not throw when a file cannot be removed, so a failed
    // cleanup cannot end the test run from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One launch of the main menu's title over the test's save folder.
struct TitleRun {
  engine::World world;
  // Installed by the member initialiser, so it is in place before the constructor body sets up the
  // reporting module.
  engine::StoreStandIn& store = engine::StoreStandIn::Install();
  SaveComponent* save = nullptr;
  engine::Text* label = nullptr;
  engine::UiImage* lock = nullptr;
  MainMenuTitleEasterEggs* egg = nullptr;

  TitleRun(const std::filesystem::path& saves, std::vector<std::string> lines, bool withLock = true) {
    engine::Platform::Get().headless = true;
    // A fixed clock makes the reported time predictable. Month 1 and day 9 differ and have one
    // digit each, so the expected "01/09/2025" shows both the month-first order and the zero
    // padding.
    engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 9}; };
    RegisterGameTypes();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    // The folder is chosen before the save component is created. A second run over the same folder
    // therefore starts from what the first one stored, which is how the tests play a later launch.
    SaveComponent::SetSaveFolder(saves);
    save = world.CreateObject("GameFramework")->AddComponent<SaveComponent>();
    VexmoraManager::Instance()->Init();  // the reporting module exists
    engine::Object* title = world.CreateObject("Title");
    // Inactive until the label, lock image and lines are set, so the title's own text is already
    // there when the component first wakes and remembers it.
    title->SetActive(false);
    title->AddComponent<engine::RectTransform>();
    label = title->AddComponent<engine::Text>();
    label->SetText("文字之间");
    engine::Object* lockObject = world.CreateObject("Lock", title);
    lockObject->AddComponent<engine::RectTransform>();
    lock = lockObject->AddComponent<engine::UiImage>();
    egg = title->AddComponent<MainMenuTitleEasterEggs>();
    egg->gameTitleText = label;
    // Without the lock the component's field stays empty, but the lock object still exists in the
    // scene.
    if (withLock) egg->lockImage = lock;
    egg->firstPhaseTitleDialogues = std::move(lines);
    title->SetActive(true);
  }
  int Reports() const {
    int n = 0;
    // Adds the comparison itself, which counts as 1 for a matching event and 0 for others.
    for (auto& e : store.events()) n += e.name == "#MainMenuTitleEasterEggsTriggered";
    return n;
  }
  bool Locked() const { return lock->object().activeSelf(); }
};

TEST(MenuTitle, ShowsALineAClickLocksAfterTheLastAndStaysLockedOnLaterLaunches) {
  TempDir folder;
  {
    TitleRun run(folder.path(), {"一", "二", "三"});
    EXPECT_EQ(run.egg->originTitle, "文字之间");
    EXPECT_FALSE(run.Locked());
    // Each round clicks, clicks again too early, and waits out the two seconds. The original title
    // returns only after the third round, since each round checks that its own line still stands
    // at frame 119.
    for (const char* line : {"一", "二", "三"}) {
      run.egg->Click();
      EXPECT_EQ(run.label->text(), line);
      run.egg->Click();  // within the 2 s: ignored
      EXPECT_EQ(run.label->text(), line);
      run.world.StepFrames(119);  // real time: 2 s is the 120th frame
      EXPECT_FALSE(run.egg->enableClick);
      EXPECT_EQ(run.label->text(), line);
      run.world.Step();
      EXPECT_TRUE(run.egg->enableClick);
    }
    EXPECT_EQ(run.egg->index, 3);
    EXPECT_TRUE(run.Locked());
    EXPECT_EQ(run.label->text(), "文字之间");
    EXPECT_FALSE(run.save->Load<bool>(Eggs::MenuTitle_LockedKey));  // false means locked
    EXPECT_TRUE(run.save->Load<bool>(Eggs::MenuTitle_DialogueFirstPhaseTriggeredKey));
    // Asserted, because reading the last event of an empty list on the next line would be
    // undefined.
    ASSERT_EQ(run.Reports(), 1);
    EXPECT_EQ(run.store.events().back().properties, R"({"TriggeredTime":"01/09/2025 14:05:09"})");
    // A fourth click: nothing more to show, nothing more to store or report.
    run.egg->Click();
    // 200 frames are about 3.3 s, longer than the 2 s wait, so a restarted wait would have ended
    // and shown itself.
    run.world.StepFrames(200);
    EXPECT_EQ(run.label->text(), "文字之间");
    EXPECT_EQ(run.Reports(), 1);
  }
  TitleRun again(folder.path(), {"一", "二", "三"});
  EXPECT_FALSE(again.egg->enableClick);
  EXPECT_TRUE(again.Locked());  // at once
  again.egg->Click();
  again.world.StepFrames(200);
  EXPECT_EQ(again.label->text(), "文字之间");
  // The index starts at zero again because it is not what keeps the title locked; the stored key
  // is.
  EXPECT_EQ(again.egg->index, 0);
  EXPECT_EQ(again.Reports(), 0);
}

TEST(MenuTitle, RealTimeCountsSoAStoppedGameStillMovesTheTitleOn) {
  TempDir folder;
  TitleRun run(folder.path(), {"一"});
  // Stopped after the launch but before the click, so the whole wait runs at a time scale of zero.
  run.world.time.timeScale = 0;
  run.egg->Click();
  run.world.StepFrames(120);
  EXPECT_TRUE(run.Locked());
}

TEST(MenuTitle, AnEmptyListOrNoLockImageNeverLocks) {
  {
    TempDir folder;
    TitleRun run(folder.path(), {});
    run.egg->Click();
    run.world.StepFrames(200);
    // With no line to show, a click starts no wait, so clicking stays enabled.
    EXPECT_TRUE(run.egg->enableClick);
    EXPECT_FALSE(run.Locked());
    EXPECT_FALSE(run.save->HasKey(Eggs::MenuTitle_LockedKey));
    EXPECT_EQ(run.Reports(), 0);
  }
  TempDir folder;
  TitleRun run(folder.path(), {"一", "二"}, /*withLock=*/false);
  // Three clicks for two lines, each followed by more than the 120 frames of the wait: the third
  // finds nothing left to show.
  for (int i = 0; i < 3; ++i) {
    run.egg->Click();
    run.world.StepFrames(130);
  }
  EXPECT_EQ(run.label->text(), "二");  // the last line stays
  EXPECT_FALSE(run.save->HasKey(Eggs::MenuTitle_LockedKey));
  EXPECT_FALSE(run.save->HasKey(Eggs::MenuTitle_DialogueFirstPhaseTriggeredKey));
  EXPECT_EQ(run.Reports(), 0);
}

TEST(MenuTitle, HidingTheMenuDuringALineEndsItsWaitSoTheTitleStillAnswers) {
  TempDir folder;
  TitleRun run(folder.path(), {"一", "二"});
  run.egg->Click();
  // Five frames into a wait of 120, so only the hiding can have ended it.
  run.world.StepFrames(5);
  run.egg->object().SetActive(false);  // another screen opened over the menu
  run.egg->object().SetActive(true);
  EXPECT_TRUE(run.egg->enableClick);
  run.egg->Click();
  EXPECT_EQ(run.label->text(), "二");
  run.egg->object().SetActive(false);
  EXPECT_TRUE(run.Locked());  // the cut-short wait after the last line completes it, once
  run.egg->object().SetActive(true);
  // Long enough for a wait that had survived the hiding to run out and report a second time.
  run.world.StepFrames(200);
  EXPECT_EQ(run.Reports(), 1);
}

// --- The crash noise ---

TEST(CrashNoise, GivesItsImageAChannelNoiseMaterialAndNewValuesEverySnapthFrame) {
  engine::World world;
  RegisterGameTypes();
  // A fixed seed makes the noise values, and so the counts of changes below, the same on each run.
  engine::Random::Get().Seed(5);
  engine::Object* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::Object* o = world.CreateObject("Noise", canvas);
  o->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  engine::UiImage* image = o->AddComponent<engine::UiImage>();
  // Switched off so that the segment limit is set before the effect wakes and makes its material.
  o->SetActive(false);
  auto* noise = o->AddComponent<CrashNoiseUIEffect>();
  noise->maxSegment = 8;
  o->SetActive(true);
  ASSERT_NE(noise->material(), nullptr);
  EXPECT_EQ(image->material.get(), noise->material());
  EXPECT_EQ(noise->material()->shader().name(), "UI/ChannelNoise");

  engine::NullRenderer renderer;
  engine::UiRenderer ui(renderer);
  // Builds the draw list from the world and submits it to a renderer that records what it is
  // given, so the material values can be compared with those that reach the drawing.
  auto draw = [&] {
    engine::UiDrawList list;
    engine::BuildDrawList(world, list);
    renderer.BeginFrame(glm::vec4(0.0f));
    ui.Submit(list);
    renderer.EndFrame();
  };
  // Values change only on frames whose count is a multiple of snap (10).
  std::vector<int> changes;
  // Seeds lie between -1 and 1, so 99 cannot match one and the first value seen counts as a
  // change.
  float lastSeed = 99.0f;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    const engine::UiMaterial* m = noise->material();
    // The material has no seed until the first update, so earlier frames have nothing to check.
    if (!m->HasFloat("_NoiseSeed")) continue;
    const float seed = m->GetFloat("_NoiseSeed");
    if (seed != lastSeed) changes.push_back(world.time.frameCount % 10);
    lastSeed = seed;
    const float strength = m->GetFloat("_NoiseStrength");
    EXPECT_GE(strength, 0.0f);
    EXPECT_LE(strength, 1.0f);
    // The seed is bound to the strength of the same update: with a strength of 0.7 it must lie
    // between -0.3 and 0.7.
    EXPECT_GE(seed, strength - 1.0f);
    EXPECT_LE(seed, strength);
    EXPECT_GE(m->GetInt("_Segment"), 0);
    // The upper limit is exclusive: a limit of 8 gives segments 0 to 7.
    EXPECT_LT(m->GetInt("_Segment"), 8);
  }
  // Sixty frames hold six multiples of ten. Asking for at least four also keeps the loop below
  // from passing on an empty list.
  ASSERT_GE(changes.size(), 4u);
  for (int c : changes) EXPECT_EQ(c, 0);
  // The drawing sees the same values.
  draw();
  ASSERT_EQ(renderer.uiMaterialRuns().size(), 1u);
  EXPECT_EQ(renderer.uiMaterialRuns()[0].shader, "UI/ChannelNoise");
  EXPECT_EQ(renderer.uiMaterialRuns()[0].ints.at("_Segment"), noise->material()->GetInt("_Segment"));
  EXPECT_FLOAT_EQ(renderer.uiMaterialRuns()[0].floats.at("_NoiseSeed"),
                  noise->material()->GetFloat("_NoiseSeed"));
  // A snap of 0 updates every frame instead of dividing by zero.
  noise->snap = 0;
  int updates = 0;
  for (int i = 0; i < 5; ++i) {
    const float before = noise->material()->GetFloat("_NoiseSeed");
    world.Step();
    updates += noise->material()->GetFloat("_NoiseSeed") != before;
  }
  // Only a changed value can be seen, not the update itself, so one of the five frames may draw
  // the same seed twice without failing the test.
  EXPECT_GE(updates, 4);
}

}  // namespace
