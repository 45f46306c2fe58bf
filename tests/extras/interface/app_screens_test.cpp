// The settings, about and wall screens over their shipped forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/source.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/render/quality.h"
#include "engine/save_test_util.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "extras/Register.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure_test_util.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/archive/ArchiveRegister.h"
#include "framework/audio/AudioComponent.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/save_test_records.h"
#include "framework/setting/SettingManager.h"
#include "framework/setting/Vibration.h"
#include "framework/ui/UIComponent.h"
#include "interface/archive/Register.h"
#include "interface/screens/AboutUIForm.h"
#include "interface/screens/Register.h"
#include "interface/screens/SettingUIForm.h"
#include "interface/screens/WallUIForm.h"
#include "interface/widgets/Register.h"
#include "services/services_fixture.h"

namespace {

using Keys = Constant::SaveDataConstant;

// Stands in for the screens these ones hand over to; counts its openings.
class ScreenProbeForm final : public UIFormBase {
  ENGINE_TYPE(ScreenProbeForm, UIFormBase)
 public:
  // Adds up over the life of the form object, so a test that opens the form repeatedly compares
  // the count with one taken earlier.
  int opens = 0;
  void OnOpen() override { ++opens; }
};

// Builds a small world with the components the screens talk to, then opens the shipped forms in
// it. The temporary folder is declared before the world, so it is destroyed after it.
struct AppScreens : ::testing::Test {
  savetest::TempDir dir;
  engine::World world;
  // These five pointers are filled in by SetUp and point at components on objects of the world;
  // the fixture does not own them.
  UIComponent* ui = nullptr;
  EventComponent* bus = nullptr;
  SaveComponent* save = nullptr;
  AudioComponent* audio = nullptr;
  ProcedureComponent* machine = nullptr;
  // The UI component refers to this table rather than to a local of SetUp, so it must last as long
  // as the test does.
  UIPoolConfig table;
  // Owns the templates made in code. Moving a unique_ptr into the vector leaves the template at
  // its address, so the Ref taken in SetUp before the move still points at it.
  std::vector<std::unique_ptr<engine::Template>> probes;
  // The value carried by each background event, in the order raised, so tests can check both how
  // many there were and what they said.
  std::vector<bool> backgroundEvents;

  // The order matters: types are registered first, then the save folder, content source and SDK
  // settings are set, and only then are components created and forms loaded from that content.
  void SetUp() override {
    test_util::RegisterAll();
    RegisterWidgetTypes();
    RegisterArchiveTypes();
    RegisterArchiveScreenTypes();
    RegisterAppScreenTypes();
    RegisterGameTypes();  // the wall shows the game's own endings gallery and cards
    engine::Types::Register<ScreenProbeForm>();
    test_util::PushProcedureClasses();
    // Set before the save component is made further down, so what the tests save goes to the
    // temporary folder.
    SaveComponent::SetSaveFolder(dir.path());
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    engine::SetSdkSettings(ShippedSettings());

    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // Subscribed before any form exists, so an event raised while a screen first opens is recorded
    // too.
    bus->Subscription<UseBackgroundSettingChangedEventArgs>(EventHandler([this](EventArgs& e) {
      backgroundEvents.push_back(static_cast<UseBackgroundSettingChangedEventArgs&>(e).value);
    }));
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    // A missing form is a fatal failure here, and googletest then skips the test body, so tests
    // can take the three templates as loaded.
    for (const char* form : {"ui/forms/SettingMenu", "ui/forms/AboutMenu", "ui/forms/WallMenu"}) {
      auto* t = engine::Assets::Get().Load<engine::Template>(form);
      ASSERT_NE(t, nullptr) << form;
      table.configs.push_back({engine::Ref<engine::Template>(t)});
    }
    // The two screens that the tested ones hand over to. They carry the names the real screens ask
    // for, and Opens and Shown look them up by the same names.
    for (const char* name : {"MainMenu", "DeveloperMenu"}) {
      auto t = std::make_unique<engine::Template>();
      t->root = {{"name", name},
                 {"components", engine::Json::array({{{"type", "ScreenProbeForm"}, {"uiFormName", name}}})}};
      table.configs.push_back({engine::Ref<engine::Template>(t.get())});
      probes.push_back(std::move(t));
    }
    ui->currentPoolConfig = engine::Ref<UIPoolConfig>(&table);
    save = savetest_records::MakeSaveComponent(world, 0);
    engine::Object* a = world.CreateObject("Audio");
    a->AddComponent<engine::AudioSource>();
    audio = a->AddComponent<AudioComponent>();
    machine = world.CreateObject("Procedure")->AddComponent<ProcedureComponent>();
    // Set before the first frame runs; a test that needs a certain procedure picks it itself
    // through InMainMenu or InPlay.
    machine->lunchIndex = -1;
    world.StepFrames(2);
  }

  // The EXPECT does not stop the test when opening fails, so callers assert that the returned form
  // is not null before using it.
  template <class T>
  T* Open(const std::string& name) {
    EXPECT_TRUE(ui->OpenUIForm(name)) << name;
    return ui->GetUIForm<T>(name);
  }
  // A form that was never created counts as not shown, and so does one whose object or a parent of
  // it is inactive.
  bool Shown(const std::string& name) const {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(name);
    return f && f->object().activeInHierarchy();
  }
  int Opens(const std::string& name) const {
    auto* p = ui->GetUIForm<ScreenProbeForm>(name);
    return p ? p->opens : 0;
  }
  void InMainMenu() { machine->SetCurrentProcedure(ProcedureComponent::GetProcedure<MainMenuProcedure>()); }
  void InPlay() { machine->SetCurrentProcedure(ProcedureComponent::GetProcedure<GameLogicProcedure>()); }
  // Returns a reference to the live setting, so tests see what a control wrote without saving or
  // reloading, and can prepare values before a screen opens.
  static GameSetting& Setting() { return SettingManager::Instance()->setting; }
};

// One slider move must change the label, the stored setting and the engine's quality level
// together, with no need to close the screen.
TEST_F(AppScreens, QualitySliderNamesTheLevelAndSetsItAtOnce) {
  auto* form = Open<SettingUIForm>("SettingMenu");
  ASSERT_NE(form, nullptr);
  engine::Slider* slider = form->qualitySlider.get();
  ASSERT_NE(slider, nullptr);
  // Past the shipped levels, as a wider slider would allow.
  slider->SetMaxValue(7);
  // Indexed by level. Entries 6 and 7 are the same, since a level past the named ones takes the
  // last name; -1 gets that name too.
  const char* names[] = {"稀饭", "低端", "一般", "高端", "靓丽", "极致", "逆天", "逆天"};
  // The levels jump about and neighbours differ, so each step within the loop is a real change of
  // value, upwards or downwards.
  for (int level : {3, 0, 5, 6, 7, 1, 2, 4}) {
    SCOPED_TRACE(level);
    slider->SetValue(float(level));
    EXPECT_EQ(form->qualityInfoText->text(), names[level]);
    EXPECT_EQ(Setting().quality, level);
    EXPECT_EQ(engine::Quality::Get().level, level);
  }
  EXPECT_EQ(QualityLevelName(-1), "逆天");
}

TEST_F(AppScreens, VolumeSliderShowsOneDecimalAndSetsTheMasterVolume) {
  auto* form = Open<SettingUIForm>("SettingMenu");
  ASSERT_NE(form, nullptr);
  engine::Slider* slider = form->volumeSlider.get();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minValue(), 0.0f);
  EXPECT_EQ(slider->maxValue(), 100.0f);
  // 12.25 is exact in binary and lies halfway, so "12.3%" shows that halves round away from zero;
  // rounding to even would give 12.2. 99.96 carries over into "100.0%".
  struct Case {
    float value;
    const char* shown;
  } cases[] = {{50, "50.0%"},      {75, "75.0%"}, {12.25f, "12.3%"}, {33.33f, "33.3%"},
               {99.96f, "100.0%"}, {0, "0.0%"},   {100, "100.0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    slider->SetValue(c.value);
    EXPECT_EQ(form->volumeInfoText->text(), c.shown);
    // The slider runs from 0 to 100 and the volume from 0 to 1, so 75 must arrive as 0.75. The
    // float comparison allows for rounding in the division.
    EXPECT_FLOAT_EQ(audio->GlobalVolume(), c.value / 100.0f);
    EXPECT_EQ(Setting().globalVolume, audio->GlobalVolume());
  }
  // The same rule below zero: -2.25 is an exact half and goes to -2.3, away from zero, not to
  // -2.2.
  EXPECT_EQ(OneDecimalText(-2.25f), "-2.3");
  EXPECT_EQ(OneDecimalText(9.95f), "9.9");  // 9.95f lies just below the midpoint
}

TEST_F(AppScreens, OpeningLoadsTheSettingsIntoTheControls) {
  // Every value is set before the screen opens, so what the controls show must come from the
  // manager and not from the form's shipped defaults.
  GameSetting& s = Setting();
  s.quality = 4;
  s.globalVolume = 0.25f;
  s.useBackground = true;
  s.useVibration = false;
  s.enableTextAnimation = false;
  s.enableAutoPlayStory = false;
  auto* form = Open<SettingUIForm>("SettingMenu");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->qualitySlider->value(), 4.0f);
  // The stored 0.25 is scaled by 100 for the slider, the reverse of what moving the slider does.
  EXPECT_EQ(form->volumeSlider->value(), 25.0f);
  EXPECT_TRUE(form->useBackgroundToggle->isOn());
  EXPECT_FALSE(form->useVibrateToggle->isOn());
  EXPECT_FALSE(form->enableTextAnimationToggle->isOn());
  EXPECT_FALSE(form->enableAutoPlayStoryToggle->isOn());
  EXPECT_EQ(form->qualityInfoText->text(), "靓丽");
  EXPECT_EQ(form->volumeInfoText->text(), "25.0%");
  EXPECT_EQ(engine::Quality::Get().level, 4);
  EXPECT_FLOAT_EQ(audio->GlobalVolume(), 0.25f);
  EXPECT_FALSE(Vibration::enable());
  // Opening passes the background setting on exactly once, so listeners are not told twice while
  // the controls are filled.
  EXPECT_EQ(backgroundEvents, std::vector<bool>{true});
  // The reference s is the live setting, so these two lines check that filling the controls did
  // not write other values back through their change handlers.
  EXPECT_EQ(s.quality, 4);
  EXPECT_EQ(s.enableAutoPlayStory, false);

  // Reopened on the same values: nothing reports a change, yet the labels show what the sliders hold.
  form->Close();
  form->qualityInfoText->SetText("?");
  form->volumeInfoText->SetText("?");
  // Closing keeps the form, and opening it again returns the same object, so the "?" texts would
  // still be there if opening did not rewrite the labels.
  ASSERT_EQ(Open<SettingUIForm>("SettingMenu"), form);
  EXPECT_EQ(form->qualityInfoText->text(), "靓丽");
  EXPECT_EQ(form->volumeInfoText->text(), "25.0%");
  EXPECT_EQ(backgroundEvents.size(), 1u);
}

TEST_F(AppScreens, TogglesStoreTheirSettingAndActOnTheirListeners) {
  auto* form = Open<SettingUIForm>("SettingMenu");
  ASSERT_NE(form, nullptr);
  struct Case {
    // Pointers to members pair each toggle with the setting it must write, so one loop covers all
    // four and catches a toggle wired to another's field.
    engine::Ref<engine::Toggle> SettingUIForm::*toggle;
    bool GameSetting::*field;
  } cases[] = {{&SettingUIForm::useBackgroundToggle, &GameSetting::useBackground},
               {&SettingUIForm::useVibrateToggle, &GameSetting::useVibration},
               {&SettingUIForm::enableTextAnimationToggle, &GameSetting::enableTextAnimation},
               {&SettingUIForm::enableAutoPlayStoryToggle, &GameSetting::enableAutoPlayStory}};
  for (const Case& c : cases) {
    engine::Toggle* toggle = (form->*c.toggle).get();
    ASSERT_NE(toggle, nullptr);
    SCOPED_TRACE(toggle->object().name);
    // Two flips check both directions and leave each toggle as it was found, which the vibration
    // steps after the loop build on.
    for (int flip = 0; flip < 2; ++flip) {
      bool next = !toggle->isOn();
      engine::PointerEventData tap;
      // Goes through the pointer click, the path a player's tap takes, rather than setting the
      // value directly.
      toggle->OnPointerClick(tap);
      EXPECT_EQ(toggle->isOn(), next);
      EXPECT_EQ(Setting().*c.field, next);
    }
  }
  // Background off then on again (it starts off); vibration on, off, on.
  EXPECT_EQ(backgroundEvents, (std::vector<bool>{true, false}));
  form->useVibrateToggle->SetIsOn(false);
  EXPECT_FALSE(Vibration::enable());
  form->useVibrateToggle->SetIsOn(true);
  EXPECT_TRUE(Vibration::enable());
}

TEST_F(AppScreens, ClosingSavesAndReopensTheMenuOnlyFromTheMenu) {
  for (bool fromMenu : {true, false}) {
    SCOPED_TRACE(fromMenu ? "from the main menu" : "during play");
    // Removes the record that the previous pass saved, so finding the key after closing proves
    // that this pass wrote it.
    save->DeleteKey(Keys::GameSettingKey);
    fromMenu ? InMainMenu() : InPlay();
    int menuOpens = Opens("MainMenu");
    auto* form = Open<SettingUIForm>("SettingMenu");
    ASSERT_NE(form, nullptr);
    // Each pass sets different values, so the second cannot succeed on what the first one stored.
    form->enableAutoPlayStoryToggle->SetIsOn(fromMenu);
    form->qualitySlider->SetValue(fromMenu ? 2 : 3);
    // Changes live in the manager until the screen closes.
    EXPECT_FALSE(save->HasKey(Keys::GameSettingKey));
    form->closeButton->Press();
    EXPECT_FALSE(Shown("SettingMenu"));
    ASSERT_TRUE(save->HasKey(Keys::GameSettingKey));
    GameSetting stored = save->Load<GameSetting>(Keys::GameSettingKey);
    EXPECT_EQ(stored, Setting());
    EXPECT_EQ(stored.quality, fromMenu ? 2 : 3);
    EXPECT_EQ(stored.enableAutoPlayStory, fromMenu);
    EXPECT_EQ(Opens("MainMenu"), menuOpens + (fromMenu ? 1 : 0));
  }
}

TEST_F(AppScreens, AboutShowsTheVersionAndTheStoredCounters) {
  engine::Platform::Get().version = "1.2.3";
  struct Case {
    int launches, played, successes, ads;  // -1: nothing stored
    const char* text;
  } cases[] = {
      {-1, -1, -1, -1, "启动游戏0次\n总计结局0次\n成功0次,失败0次\n观看广告0次\n"},
      {12, 7, 3, 2, "启动游戏12次\n总计结局7次\n成功3次,失败4次\n观看广告2次\n"},
      {5, -1, -1, 9, "启动游戏5次\n总计结局0次\n成功0次,失败0次\n观看广告9次\n"},
  };
  // Every case opens the form anew, so the texts must be rebuilt from the stored counters on each
  // opening. Failures are not stored: 7 endings less 3 successes gives 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::pair<const char*, int> values[] = {{Keys::LaunchGameCountKey, c.launches},
                                                  {Keys::GamePlayedCountKey, c.played},
                                                  {Keys::GameSuccessCountKey, c.successes},
                                                  {Keys::WatchAdsCountKey, c.ads}};
    // A negative value deletes the key instead of merely not writing it; otherwise the third case
    // would still read the 7 and 3 saved by the second.
    for (auto [key, v] : values) v < 0 ? save->DeleteKey(key) : save->Save(key, v);
    auto* form = Open<AboutUIForm>("AboutMenu");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->versionText->text(), "版本:1.2.3");
    EXPECT_EQ(form->introduceText->text(), c.text);
    form->Close();
  }
}

TEST_F(AppScreens, AboutButtonsGoBackToTheMenuToTheReviewPageAndToTheDeveloperScreen) {
  InMainMenu();
  auto* form = Open<AboutUIForm>("AboutMenu");
  ASSERT_NE(form, nullptr);
  form->backToMenuButton->Press();
  EXPECT_FALSE(Shown("AboutMenu"));
  EXPECT_EQ(Opens("MainMenu"), 1);

  engine::StoreStandIn& store = engine::StoreStandIn::Install();
  const engine::StoreSettings& shipped = engine::LoadSdkSettings().store;
  engine::StoreConfig config{shipped.clientId, shipped.clientToken, shipped.serverUrl, shipped.region};
  // The store has to be configured before the comment button is pressed, and the report collector
  // below must exist by then to catch the line it leads to.
  ASSERT_TRUE(store.Configure(config));
  test_util::Reports reports;
  ASSERT_EQ(Open<AboutUIForm>("AboutMenu"), form);
  form->commentButton->Press();
  EXPECT_TRUE(Shown("AboutMenu"));
  ASSERT_FALSE(reports.lines.empty());
  EXPECT_NE(std::find(reports.lines.begin(), reports.lines.end(), "store: review page opened"),
            reports.lines.end());

  form->developerButton->Press();
  EXPECT_FALSE(Shown("AboutMenu"));
  EXPECT_TRUE(Shown("DeveloperMenu"));
  // Still 1 from the back button earlier: going to the developer screen must not open the main
  // menu as well.
  EXPECT_EQ(Opens("MainMenu"), 1);
}

TEST_F(AppScreens, WallTabsShowOneViewAndKeepTheChoiceBetweenOpenings) {
  InPlay();
  auto* form = Open<WallUIForm>("WallMenu");
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->endingsView.get(), nullptr);
  ASSERT_NE(form->archiveView.get(), nullptr);
  // Checks a page from both sides: only its view is active, and only the other page's button can
  // be pressed. Views are switched through their objects, so both components must stay enabled.
  auto page = [&](bool endings) {
    EXPECT_EQ(form->endingsView->object().activeSelf(), endings);
    EXPECT_EQ(form->archiveView->object().activeSelf(), !endings);
    EXPECT_EQ(form->endingButton->interactable, !endings);
    EXPECT_EQ(form->archiveButton->interactable, endings);
    EXPECT_TRUE(form->endingsView->enabled());
    EXPECT_TRUE(form->archiveView->enabled());
  };
  page(true);
  form->archiveButton->Press();
  page(false);
  form->archiveButton->Press();  // not clickable while its page shows
  page(false);
  form->CloseButton->Press();
  EXPECT_FALSE(Shown("WallMenu"));
  EXPECT_EQ(Opens("MainMenu"), 0);
  // The same form object comes back, and it must show the page chosen before closing, not the
  // endings page it first opened with.
  ASSERT_EQ(Open<WallUIForm>("WallMenu"), form);
  page(false);
  form->endingButton->Press();
  page(true);
  // The procedure changes while the wall is already open, so the close button must look at it when
  // pressed and not remember it from the opening.
  InMainMenu();
  form->CloseButton->Press();
  EXPECT_EQ(Opens("MainMenu"), 1);
}

TEST_F(AppScreens, AchievementCellsNameTheirAchievementAndOpenItsDetails) {
  auto archive = std::make_shared<Archive>();
  // The two names differ on purpose for the checks: the cell and the details must show the display
  // name, not this one.
  archive->archiveName = "FirstRain";
  archive->displayName = "初雨";
  archive->saveTime = "03/04/2026 05:06:07";
  // Added before the wall opens, so that the view finds one completed achievement and builds one
  // cell for it.
  ArchiveManager::Instance()->CompleteArchives().push_back(archive);
  auto* form = Open<WallUIForm>("WallMenu");
  ASSERT_NE(form, nullptr);
  form->archiveButton->Press();
  ArchiveView* view = form->archiveView.get();
  ASSERT_EQ(view->grids.size(), 1u);
  auto* cell = engine::Cast<ArchiveUIGrid>(view->grids[0].get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->archiveNameText->text(), "初雨");
  cell->UpdateArchive(nullptr);  // ignored
  // Compares the shared pointers, so the cell must still hold this very archive after the null
  // update.
  EXPECT_EQ(cell->currentArchive, archive);
  ArchiveInfoUI* info = view->archiveInfoUI.get();
  ASSERT_NE(info, nullptr);
  // The details stay hidden until a cell is clicked, which makes the active check after the click
  // meaningful.
  EXPECT_FALSE(info->object().activeSelf());
  engine::PointerEventData tap;
  cell->OnPointerClick(tap);
  EXPECT_TRUE(info->object().activeSelf());
  EXPECT_EQ(info->archiveNameText->text(), "初雨");
}

}  // namespace
