// The guide, the launch video, the staged crash, the pause menu and its title easter egg, opened
// through the form table on a headless world with a fixed frame clock and a save folder that
// outlives each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/steps.h"
#include "common/temp_dir.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/sdk/store_stand_in.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "extras/Register.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/screen/Register.h"
#include "framework/screen/ScreenSetter.h"
#include "framework/ui/UIComponent.h"
#include "interface/flow/GameCrashUIForm.h"
#include "interface/flow/GuidUIForm.h"
#include "interface/flow/LaunchUIForm.h"
#include "interface/flow/PauseUIForm.h"
#include "interface/flow/PauseUIFormEasterEggs.h"
#include "interface/flow/Register.h"
#include "services/vexmora/VexmoraManager.h"
#include "story_screen_fixture.h"

namespace {

using engine::CursorLockMode;
using Keys = Constant::SaveDataConstant;

using LayeredSource = storyui::OverlaySource;  // the game's content with in-memory files laid over it

using test_files::TempDir;

// A guide form with pages of `lines` lines each, `seconds` per line.
std::string GuideTemplate(const std::vector<int>& lines, float seconds, bool withLabel = true) {
  // Builds the JSON array body by hand. GuideTemplate({1, 2, 1}, 0.5f) gives three pages, the
  // middle one holding "页1行0" and "页1行1", so a test can tell from the label which page and line is
  // showing. An empty vector leaves `pages` empty, which makes "contents":[] and is still valid
  // JSON.
  std::string pages;
  for (size_t p = 0; p < lines.size(); ++p) {
    // The comma goes before every element but the first, since JSON allows no trailing comma.
    if (p) pages += ",";
    pages += "{\"dialogue\":[";
    for (int l = 0; l < lines[p]; ++l) {
      if (l) pages += ",";
      pages += "\"页";
      pages += std::to_string(p);
      pages += "行";
      pages += std::to_string(l);
      pages += "\"";
    }
    pages += "],\"displayTime\":";
    pages += std::to_string(seconds);
    pages += "}";
  }
  std::string t = R"({"type":"Template","object":{"id":1,"name":"GuidMenu","components":[
      {"type":"GuidUIForm","uiFormName":"GuidMenu",)";
  // Without the label only the form's reference is left out. The child object with its Text is
  // still in the template, so the case tests an unset field, not a different object tree.
  if (withLabel) t += R"("displayText":{"object":2,"component":"Text"},)";
  t += R"("contents":[)";
  t += pages;
  t += R"(]}],"children":[{"id":2,"name":"Text","components":[{"type":"RectTransform"},{"type":"Text"}]}]}})";
  return t;
}

// One run of the game: the entry scene's bus, store and forms, over the save folder of the test.
struct GameRun {
  // Owns the objects on which the components below sit; `bus`, `save` and `ui` are plain pointers
  // into it and are valid only as long as this run lives.
  engine::World world;
  std::shared_ptr<LayeredSource> source = std::make_shared<LayeredSource>();
  EventComponent* bus = nullptr;
  SaveComponent* save = nullptr;
  UIComponent* ui = nullptr;
  // Counts rather than flags, so that a test can tell an event raised twice from one raised once.
  int guideDone = 0;
  int launchDone = 0;

  // `table`: the form table's path; "" for none.
  explicit GameRun(const std::filesystem::path& saves, const std::map<std::string, std::string>& files = {},
                   const std::string& table = "ui/UIPoolConfig") {
    engine::Platform::Get().headless = true;
    // The easter egg test expects exactly this moment in its report, as "01/09/2025 14:05:09".
    engine::Platform::Get().localNow = [] { return engine::DateTime{2025, 1, 9, 14, 5, 9}; };
    // The same seed for each run makes the numbers drawn from this generator repeat from one test
    // execution to the next.
    engine::Random::Get().Seed(11);
    // Callers give content paths without an extension, the same form that Load takes; the source
    // is keyed by file name, hence the ".json".
    for (auto& [path, text] : files) source->files[path + ".json"] = text;
    engine::Assets::Get().SetSource(source);
    // The source and the type registrations come before the first Load and the first form, because
    // templates name their components by type string, such as "GuidUIForm".
    RegisterGameTypes();
    RegisterScreenTypes();
    RegisterFlowFormTypes();
    // Chosen before the SaveComponent is created. Two runs given the same path share what was
    // saved, which is how the tests play a second launch.
    SaveComponent::SetSaveFolder(saves);
    engine::Object* fw = world.CreateObject("GameFramework");
    bus = fw->AddComponent<EventComponent>();
    save = fw->AddComponent<SaveComponent>();
    engine::Object* forms = world.CreateObject("UI");
    // The object stays inactive while it is set up, so the form table is already in place when
    // activation starts the UIComponent.
    forms->SetActive(false);
    ui = forms->AddComponent<UIComponent>();
    // With an empty `table` the config reference stays unset;
    // ContentCountReadsThePagesOfTheTablesGuide uses this for its "no table" case.
    if (!table.empty()) ui->currentPoolConfig = engine::Assets::Get().Load<UIPoolConfig>(table);
    forms->SetActive(true);
    // The handlers capture `this`, so a run has to stay where it was constructed; a copy or a move
    // would leave them counting in the old object.
    bus->Subscription<GuidCompletedEventArgs>(EventHandler([this](EventArgs&) { ++guideDone; }));
    bus->Subscription<LaunchVideoCompletedEventArgs>(EventHandler([this](EventArgs&) { ++launchDone; }));
  }

  template <class T>
  T* Form(const std::string& name) {
    return ui->GetUIForm<T>(name);
  }
  bool Shown(const std::string& name) {
    // Asks for the base type, so it works for any form by name. A form that was not created and
    // one that is inactive, itself or through a parent, both count as not shown.
    UIFormBase* f = Form<UIFormBase>(name);
    return f && f->object().activeInHierarchy();
  }
  // Steps until `done` holds, at most `frames`; the number of frames it took, -1 if never.
  int StepsUntil(const std::function<bool()>& done, int frames) {
    // Since -1 means the frames ran out, callers compare with 0: EXPECT_GT demands at least one
    // frame of waiting, while EXPECT_GE also accepts a condition that already held.
    return test_steps::StepsUntil(world, done, frames);
  }
};

// GoogleTest makes a new fixture object for each test, so `saves` starts empty every time. Runs
// within one test share it unless the test creates its own TempDir.
struct FlowFormsTest : ::testing::Test {
  TempDir saves;
};

// --- Guide ---

TEST_F(FlowFormsTest, EachLaunchShowsItsPageAndQuitsUntilTheLastPageCompletes) {
  // At 0.5 s a line and 60 frames a second, the first page ends after about 60 frames and the
  // second, with two lines, after about 90. The limit of 600 below leaves ample room.
  const std::map<std::string, std::string> files{{"ui/forms/GuidMenu", GuideTemplate({1, 2, 1}, 0.5f)}};
  struct Launch {
    std::vector<std::string> lines;
    bool quits;
  };
  const Launch launches[] = {
      {{"页0行0"}, true},
      {{"页1行0", "页1行1"}, true},
      {{"页2行0"}, false},
  };
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("launch " + std::to_string(n + 1));
    // A new world over the same save folder stands for the next launch. The stored count is the
    // one thing that carries over, and it picks the page.
    GameRun run(saves.path(), files);
    ASSERT_TRUE(run.ui->OpenUIForm("GuidMenu"));
    // The next launch's count is stored before anything is shown.
    EXPECT_EQ(run.save->Load<int>(Keys::LaunchGameCountKey), n + 1);
    auto* guide = run.Form<GuidUIForm>("GuidMenu");
    ASSERT_NE(guide, nullptr);
    // Records the label's changes, not its frames: text is added only when it is not empty and
    // differs from the last entry, so a line shown for 30 frames appears once.
    std::vector<std::string> seen;
    auto label = [&] { return guide->displayText->text(); };
    // The condition has a side effect, collecting the lines while it waits. It stops on either
    // outcome, and the expectations below decide which one was due.
    int frames = run.StepsUntil(
        [&] {
          if (!label().empty() && (seen.empty() || seen.back() != label())) seen.push_back(label());
          return run.world.quitRequested() || run.guideDone > 0;
        },
        600);
    // Strictly more than 0: the page has to take time, not end while the form is opening.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(seen, launches[n].lines);
    EXPECT_EQ(run.world.quitRequested(), launches[n].quits);
    EXPECT_EQ(run.guideDone, launches[n].quits ? 0 : 1);
    // A few more frames let the form close after the last page. On the launches that quit, the
    // form is expected to stay up.
    run.world.StepFrames(3);
    EXPECT_EQ(run.Shown("GuidMenu"), launches[n].quits);
  }
}

TEST_F(FlowFormsTest, AGuideLineStaysForItsDisplayTimeAndThePageForOneMore) {
  GameRun run(saves.path(), {{"ui/forms/GuidMenu", GuideTemplate({2, 1}, 2.0f)}});
  ASSERT_TRUE(run.ui->OpenUIForm("GuidMenu"));
  auto* guide = run.Form<GuidUIForm>("GuidMenu");
  EXPECT_EQ(guide->displayText->text(), "页0行0");
  // Two seconds are 120 frames, so the first line has to survive frame 119 and give way on frame
  // 120.
  run.world.StepFrames(119);
  EXPECT_EQ(guide->displayText->text(), "页0行0");
  run.world.Step();
  EXPECT_EQ(guide->displayText->text(), "页0行1");
  // The second line gets its own 120 frames and the page another 120. The quit is due on frame 240
  // after the change, 360 frames after opening.
  run.world.StepFrames(239);
  EXPECT_FALSE(run.world.quitRequested());
  run.world.Step();
  EXPECT_TRUE(run.world.quitRequested());
  EXPECT_EQ(guide->displayText->text(), "页0行1");
}

TEST_F(FlowFormsTest, AGuideShowsNothingBeyondItsPagesOrWithoutItsLabel) {
  struct Case {
    const char* what;
    std::string form;
    // The stored count is used as the index of the page to show. With two pages, a count of 2 or 7
    // lies past the end and -2 before the start, yet the count still goes up by one: 3, 8 and -1.
    std::optional<int> stored;       // the count before the launch
    std::optional<int> storedAfter;  // nothing: no count is stored
  };
  const Case cases[] = {
      {"count at the page count", GuideTemplate({1, 1}, 0.1f), 2, 3},
      {"count beyond the pages", GuideTemplate({1, 1}, 0.1f), 7, 8},
      {"a damaged, negative count", GuideTemplate({1, 1}, 0.1f), -2, -1},
      {"no pages", GuideTemplate({}, 0.1f), std::nullopt, 1},
      {"no label", GuideTemplate({1, 1}, 0.1f, false), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case, or the count stored by one case would choose the page of the next.
    TempDir folder;
    GameRun run(folder.path(), {{"ui/forms/GuidMenu", c.form}});
    // Saved before the form opens, because opening is what reads the count and stores the next
    // one.
    if (c.stored) run.save->Save<int>(Keys::LaunchGameCountKey, *c.stored);
    ASSERT_TRUE(run.ui->OpenUIForm("GuidMenu"));
    // A one-line page at 0.1 s would be over in about 12 frames, so 120 frames would reveal a page
    // that was wrongly started.
    run.world.StepFrames(120);
    auto* guide = run.Form<GuidUIForm>("GuidMenu");
    if (guide->displayText) {
      EXPECT_EQ(guide->displayText->text(), "");
    }
    EXPECT_FALSE(run.world.quitRequested());
    // Neither outcome happens: the form does not quit the game, does not announce completion and
    // stays open.
    EXPECT_EQ(run.guideDone, 0);
    EXPECT_TRUE(run.Shown("GuidMenu"));
    if (!c.storedAfter) {
      EXPECT_FALSE(run.save->HasKey(Keys::LaunchGameCountKey));
    } else {
      EXPECT_EQ(run.save->Load<int>(Keys::LaunchGameCountKey), *c.storedAfter);
    }
  }
}

TEST_F(FlowFormsTest, ContentCountReadsThePagesOfTheTablesGuide) {
  // A form table with a single entry, pointing at the in-memory guide, so the count cannot come
  // from the game's own content.
  const std::string table = R"({"type":"UIPoolConfig","configs":[{"uiForm":"t/Guide"}]})";
  struct Case {
    const char* what;
    std::string guide;
    std::string table;  // "" for no table
    int count;
  };
  const Case cases[] = {
      {"three pages", GuideTemplate({2, 1, 3}, 1.0f), "t/Table", 3},
      {"no pages", GuideTemplate({}, 1.0f), "t/Table", 0},
      {"no guide form under the name",
       R"({"type":"Template","object":{"name":"G","components":[{"type":"UIFormBase","uiFormName":"GuidMenu"}]}})",
       "t/Table", 0},
      {"no table", GuideTemplate({1}, 1.0f), "", 0},
      {"the game's own table", "", "ui/UIPoolConfig", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is laid over the content in all the cases, but it is loaded only where the case
    // names "t/Table".
    std::map<std::string, std::string> files{{"t/Table", table}};
    // For the game's own table no guide is laid over, and the count of 3 comes from the real
    // content.
    if (!c.guide.empty()) files["t/Guide"] = c.guide;
    GameRun run(saves.path(), files, c.table);
    // Called without a form instance and before any form is opened. `run` must still be alive
    // here, since it holds the UIComponent whose table is read.
    EXPECT_EQ(GuidUIForm::ContentCount(), c.count);
  }
}

// --- Launch video ---

TEST_F(FlowFormsTest, TheLaunchVideoPlaysOnceAnnouncesItsEndOnceAndCloses) {
  // No overlay files: the form, the clip and the table are the game's own.
  GameRun run(saves.path());
  ASSERT_TRUE(run.ui->OpenUIForm("LaunchMenu"));
  auto* launch = run.Form<LaunchUIForm>("LaunchMenu");
  ASSERT_NE(launch, nullptr);
  ASSERT_NE(launch->launchVideo.get(), nullptr);
  // Checked before the player, because the texture size and the frame counts below are taken from
  // this clip.
  ASSERT_TRUE(launch->launchVideo->clip && launch->launchVideo->clip->ok());
  VideoPlayback* player = launch->videoPlayer.get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(player->isLooping());
  // The picture goes to a texture of the clip's size, shown by the raw image.
  ASSERT_NE(launch->renderTexture.get(), nullptr);
  EXPECT_EQ(launch->renderTexture->width(), launch->launchVideo->clip->width());
  EXPECT_EQ(launch->renderTexture->height(), launch->launchVideo->clip->height());
  EXPECT_EQ(launch->displayImage->texture.get(), launch->renderTexture.get());
  EXPECT_EQ(player->targetTexture.get(), launch->renderTexture.get());

  // The clip's length in frames at 60 per second, rounded down; the extra 60 frames in the waits
  // below cover the remainder and the closing.
  const int clipFrames = int(launch->launchVideo->length() * 60.0);
  run.world.StepFrames(clipFrames / 2);
  EXPECT_EQ(run.launchDone, 0);
  EXPECT_TRUE(run.Shown("LaunchMenu"));
  EXPECT_GE(run.StepsUntil([&] { return run.launchDone > 0; }, clipFrames + 60), 0);
  // Runs on for another full clip length. A player that looped would reach a second end in this
  // time and raise the count to 2.
  run.world.StepFrames(clipFrames + 60);
  EXPECT_EQ(run.launchDone, 1);
  EXPECT_FALSE(run.Shown("LaunchMenu"));
}

TEST_F(FlowFormsTest, ALaunchFormWithoutAClipLetsTheStartUpGoOn) {
  // The form has neither a clip nor a player nor an image assigned.
  const std::string bare = R"({"type":"Template","object":{"name":"LaunchMenu","components":[
      {"type":"LaunchUIForm","uiFormName":"LaunchMenu"}]}})";
  GameRun run(saves.path(), {{"ui/forms/LaunchMenu", bare}});
  // Capturing begins before the form opens, since the message is logged during opening.
  engine::LogCapture log;
  run.ui->OpenUIForm("LaunchMenu");
  // No frame has been stepped: the end is announced and the form closed within OpenUIForm itself,
  // so start-up does not wait for a video that cannot play.
  EXPECT_EQ(run.launchDone, 1);
  EXPECT_FALSE(run.Shown("LaunchMenu"));
  EXPECT_TRUE(log.Contains("launch video: no player or clip"));
}

// --- Staged crash ---

TEST_F(FlowFormsTest, TheStagedCrashQuitsAfterItsRealSecondsEvenWhilePaused) {
  struct Case {
    std::optional<float> seconds;  // nothing: the form's default
    int frames;
  };
  // The frame counts are seconds times 60: the default of 3 s gives 180 and 1 s gives 60.
  const Case cases[] = {{std::nullopt, 180}, {1.0f, 60}};
  for (const Case& c : cases) {
    GameRun run(saves.path());
    // Scaled time stands still, so the countdown can advance only on unscaled time.
    run.world.time.timeScale = 0;
    engine::Object* holder = run.world.CreateObject("Crash");
    // Set up while inactive, so that a changed crashGameTime is in place before the component
    // starts.
    holder->SetActive(false);
    auto* crash = holder->AddComponent<GameCrashUIForm>();
    if (c.seconds) crash->crashGameTime = *c.seconds;
    holder->SetActive(true);
    // This form was not opened through the UIComponent, so the test makes the opening call itself.
    crash->OnOpen();
    // One frame short of the limit and then the last one, which pins the quit to the exact frame.
    run.world.StepFrames(c.frames - 1);
    EXPECT_FALSE(run.world.quitRequested());
    run.world.Step();
    EXPECT_TRUE(run.world.quitRequested());
  }
  // The form of the table counts the same way.
  GameRun run(saves.path());
  run.world.time.timeScale = 0;
  ASSERT_TRUE(run.ui->OpenUIForm("GameCrashMenu"));
  EXPECT_FLOAT_EQ(run.Form<GameCrashUIForm>("GameCrashMenu")->crashGameTime, 3.0f);
  run.world.StepFrames(179);
  EXPECT_FALSE(run.world.quitRequested());
  run.world.Step();
  EXPECT_TRUE(run.world.quitRequested());
}

// --- Pause menu ---

struct PauseRun : GameRun {
  // Held here because the ProcedureComponent is given only a plain pointer to it.
  std::unique_ptr<GameLogicProcedure> logic = std::make_unique<GameLogicProcedure>();
  ProcedureComponent* machine = nullptr;
  ScreenSetter* setter = nullptr;

  explicit PauseRun(const std::filesystem::path& saves) : GameRun(saves) {
    engine::Object* o = world.CreateObject("Procedure");
    machine = o->AddComponent<ProcedureComponent>();
    machine->SetEnabled(false);  // no launch: play is made current here
    machine->SetCurrentProcedure(logic.get());
    engine::Object* s = world.CreateObject("ScreenSetter");
    s->SetActive(false);
    // Added while inactive so that Locked is in place before the setter starts; this becomes the
    // scene's starting lock mode.
    setter = s->AddComponent<ScreenSetter>();
    setter->cursorLockMode = CursorLockMode::Locked;
    s->SetActive(true);
    // One frame for the setter to apply its lock, which the pointer test relies on from its first
    // assertion.
    world.Step();
  }
  void Pause() {
    // Play is paused first, as the menu is opened over a game that has already stopped. Resumed()
    // is false from here on.
    logic->PauseGame();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(ui->OpenUIForm("PauseMenu"));
  }
  PauseUIForm* Menu() { return Form<PauseUIForm>("PauseMenu"); }
  // Needs both halves, the logic running and time at full speed, so a resume that restores just
  // one of them does not count.
  bool Resumed() const { return logic->IsLogicRunning() && world.time.timeScale == 1; }
};

TEST_F(FlowFormsTest, ThePauseMenuFreesThePointerAndGivesBackTheStartingLock) {
  PauseRun run(saves.path());
  ASSERT_EQ(engine::Input::Get().cursorLockState(), CursorLockMode::Locked);
  // Something changed the lock since the scene began: closing restores the starting one.
  ScreenSetter::SetCursorLockMode(CursorLockMode::Confined);
  run.Pause();
  // The menu remembers the scene's starting mode, not the Confined that was current when it
  // opened.
  EXPECT_EQ(run.Menu()->lastCursorMode, CursorLockMode::Locked);
  // The engine's cursor state is read after a step, both here and after closing.
  run.world.Step();
  EXPECT_EQ(engine::Input::Get().cursorLockState(), CursorLockMode::None);
  run.ui->CloseUIForm("PauseMenu");
  run.world.Step();
  EXPECT_EQ(engine::Input::Get().cursorLockState(), CursorLockMode::Locked);
}

TEST_F(FlowFormsTest, ResumeGoesThroughItsCardWhenThereIsOne) {
  for (bool card : {false, true}) {
    SCOPED_TRACE(card ? "with card" : "without card");
    TempDir folder;
    PauseRun run(folder.path());
    run.Pause();
    ASSERT_FALSE(run.Resumed());
    PauseUIForm* menu = run.Menu();
    // Dropping the reference to the card sends the button down its direct path; the menu is
    // otherwise the same in both rounds.
    if (!card) menu->resumeOverlay.Reset();
    ASSERT_EQ(bool(menu->resumeOverlay), card);
    menu->resumeButton->Press();
    if (!card) {
      // Checked without stepping: with no card the game resumes inside Press().
      EXPECT_TRUE(run.Resumed());
      EXPECT_FALSE(run.Shown("OverlayUIForm"));
      continue;
    }
    EXPECT_FALSE(run.Resumed());
    EXPECT_TRUE(run.Shown("OverlayUIForm"));
    // With a card, play must still be stopped right after the press and resume some frames later.
    EXPECT_GT(run.StepsUntil([&] { return run.Resumed(); }, 600), 0);
  }
}

TEST_F(FlowFormsTest, MainMenuClosesTheMenuFirstThenGoesBackAfterItsCard) {
  // Going back leaves play for the scene change.
  auto wentBack = [](const engine::LogCapture&, const PauseRun& run) {
    // The constructor made `logic` the current procedure, so a different one means that play has
    // been left.
    return run.machine->CurrentProcedure() != run.logic.get();
  };
  for (bool card : {false, true}) {
    SCOPED_TRACE(card ? "with card" : "without card");
    TempDir folder;
    PauseRun run(folder.path());
    run.Pause();
    PauseUIForm* menu = run.Menu();
    if (!card) menu->backMainMenuOverlay.Reset();
    engine::LogCapture log;
    menu->mainMenuButton->Press();
    // Holds in both rounds and before any frame is stepped: the menu closes and gives the lock
    // back first, and the card delays only the change of procedure.
    EXPECT_FALSE(run.Shown("PauseMenu"));
    EXPECT_EQ(ScreenSetter::CursorLockMode(), CursorLockMode::Locked);
    if (!card) {
      EXPECT_TRUE(wentBack(log, run));
      continue;
    }
    EXPECT_FALSE(wentBack(log, run));
    EXPECT_TRUE(run.Shown("OverlayUIForm"));
    EXPECT_GT(run.StepsUntil([&] { return wentBack(log, run); }, 600), 0);
  }
}

// --- Pause title easter egg ---

struct EggRun : GameRun {
  // Installed before the constructor body calls Init() on the reporting module. The second run of
  // a test expects no reports, so each run has to begin with an empty event list.
  engine::StoreStandIn& store = engine::StoreStandIn::Install();
  engine::Text* label = nullptr;
  engine::RectTransform* rect = nullptr;
  PauseUIFormEasterEggs* egg = nullptr;

  EggRun(const std::filesystem::path& saves, bool withLabel) : GameRun(saves) {
    VexmoraManager::Instance()->Init();  // the reporting module exists
    engine::Object* title = world.CreateObject("Title");
    rect = title->AddComponent<engine::RectTransform>();
    // Outside the jump area, whose top edge is y = 200, so any jump changes the position.
    rect->SetAnchoredPosition({0.0f, 250.0f});
    label = title->AddComponent<engine::Text>();
    label->SetText("暂停");
    engine::Object* o = world.CreateObject("PauseMenu");
    o->SetActive(false);
    egg = o->AddComponent<PauseUIFormEasterEggs>();
    // Assigned while the object is inactive, since the egg takes the title's original text from
    // this label when it starts. Without it, the label still exists and the tests check that it is
    // left alone.
    if (withLabel) egg->pauseDialogueText = label;
    egg->firstPhasePauseTitleDialogues = {"一", "二", "三"};
    egg->randomPosBound.center = {0.0f, 100.0f, 0.0f};
    egg->randomPosBound.size = {400.0f, 200.0f, 0.0f};
    o->SetActive(true);
  }
  int Reports() const {
    int n = 0;
    // Adds the comparison as 0 or 1, so other events in the store do not count.
    for (auto& e : store.events()) n += e.name == "#PauseMenuTitleEasterEggsTriggered";
    return n;
  }
  // The box set in the constructor, centre (0, 100) and size 400 by 200, worked out as x from -200
  // to 200 and y from 0 to 200.
  bool Inside(glm::vec2 p) const { return p.x >= -200 && p.x <= 200 && p.y >= 0 && p.y <= 200; }
};

TEST_F(FlowFormsTest, TheTitleShowsItsLinesThenJumpsAndRemembersItAcrossRuns) {
  for (bool withLabel : {true, false}) {
    SCOPED_TRACE(withLabel ? "with label" : "without label");
    TempDir folder;
    {
      // In its own block, so that the first run is gone before the second opens the same folder.
      EggRun run(folder.path(), withLabel);
      EXPECT_EQ(run.egg->originDialogueText, withLabel ? "暂停" : "");
      for (const char* line : {"一", "二", "三"}) {
        run.egg->PauseDialogueTextClicked();
        EXPECT_EQ(run.label->text(), withLabel ? line : "暂停");
        run.egg->PauseDialogueTextClicked();  // too soon: ignored
        // The wait is half a second: 29 frames keep the title closed to clicks, and frame 30 opens
        // it again.
        run.world.StepFrames(29);
        EXPECT_FALSE(run.egg->enableClickDialogueText);
        run.world.Step();
        EXPECT_TRUE(run.egg->enableClickDialogueText);
      }
      // Six clicks were made but the index is 3, because the ones made during a wait are not
      // counted.
      EXPECT_EQ(run.egg->index, 3);
      // The end of the third wait does everything at once: it restores the title, stores the flag,
      // sends the report and makes the first jump.
      EXPECT_EQ(run.label->text(), "暂停");
      EXPECT_TRUE(run.egg->firstPhaseDialoguesTriggered);
      EXPECT_TRUE(run.save->Load<bool>(Constant::EasterEggs::PauseTitle_DialogueFirstPhaseTriggeredKey));
      ASSERT_EQ(run.Reports(), 1);
      EXPECT_EQ(run.store.events().back().properties, R"({"TriggeredTime":"01/09/2025 14:05:09"})");
      EXPECT_TRUE(run.Inside(run.egg->lastPos));
      if (withLabel) {
        EXPECT_EQ(run.rect->anchoredPosition(), run.egg->lastPos);
      } else {
        EXPECT_EQ(run.rect->anchoredPosition(), glm::vec2(0.0f, 250.0f));
      }
      // Copied by value, because the next click overwrites lastPos.
      const glm::vec2 first = run.egg->lastPos;
      run.egg->PauseDialogueTextClicked();
      EXPECT_NE(run.egg->lastPos, first);
      EXPECT_TRUE(run.Inside(run.egg->lastPos));
      EXPECT_EQ(run.Reports(), 1);
    }
    // The next run jumps at the first click, with no lines and no second report.
    EggRun again(folder.path(), withLabel);
    EXPECT_TRUE(again.egg->firstPhaseDialoguesTriggered);
    again.egg->PauseDialogueTextClicked();
    // The saved flag skips the lines entirely, so the index does not move from its start.
    EXPECT_EQ(again.egg->index, 0);
    EXPECT_EQ(again.label->text(), "暂停");
    EXPECT_TRUE(again.Inside(again.egg->lastPos));
    EXPECT_EQ(again.rect->anchoredPosition(), withLabel ? again.egg->lastPos : glm::vec2(0.0f, 250.0f));
    EXPECT_EQ(again.Reports(), 0);
  }
}

TEST_F(FlowFormsTest, ClosingTheMenuDuringTheWaitDoesNotLeaveTheTitleDeaf) {
  EggRun run(saves.path(), true);
  for (int i = 0; i < 3; ++i) {
    run.egg->PauseDialogueTextClicked();
    // Five of the 30 frames, so the object is switched off in the middle of each wait.
    run.world.StepFrames(5);
    run.egg->object().SetActive(false);
    run.egg->object().SetActive(true);
    EXPECT_TRUE(run.egg->enableClickDialogueText);
  }
  // The cut-short wait after the last line still completes the sequence, once.
  EXPECT_TRUE(run.egg->firstPhaseDialoguesTriggered);
  EXPECT_EQ(run.label->text(), "暂停");
  EXPECT_EQ(run.Reports(), 1);
  // Longer than the rest of the cut-short wait: if it were still running, it would finish here and
  // report a second time.
  run.world.StepFrames(60);
  EXPECT_EQ(run.Reports(), 1);
}

}  // namespace
