// Main menu, its bottom panel, the account screen and the scene relay, over the game's own menu content.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/source.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/save_test_util.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "engine/ui/canvas.h"
#include "extras/eastereggs/Register.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure_test_util.h"
#include "framework/Register.h"
#include "framework/audio/AudioComponent.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/save_test_records.h"
#include "framework/ui/UIComponent.h"
#include "interface/menu/AvatarDownload.h"
#include "interface/menu/MainMenuEventHandler.h"
#include "interface/menu/MainMenuUIForm.h"
#include "interface/menu/Register.h"
#include "interface/overlayui/Register.h"
#include "services/Register.h"
#include "services/account/MainMenuBottomPanel.h"
#include "services/account/Register.h"
#include "services/account/UserUIForm.h"
#include "services/services_fixture.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/overlay/OverlayRegister.h"
#include "world/view/Register.h"

namespace {

namespace fs = std::filesystem;
using Status = VexFlensoCallBackStatus;

// Stands in for the screens the menu opens; counts its openings.
class MenuProbeForm final : public UIFormBase {
  // The probe templates built in SetUp name this type as a string, so renaming the class means
  // changing that string too.
  ENGINE_TYPE(MenuProbeForm, UIFormBase)
 public:
  int opens = 0;
  void OnOpen() override { ++opens; }
};

// Makes a uniform picture with four bytes per pixel, so 4 by 2 gives 32 bytes, all 200. The tests
// look at its size and not its colours. The cast comes first so that the whole product is computed
// in size_t.
engine::Image Pixels(int w, int h) {
  engine::Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(size_t(w) * h * 4, 200);
  return image;
}

// Builds a small game for each test: a world with the event bus, forms, saves, sound and
// procedures, joined to a scripted store and a scripted avatar fetcher. Nothing moves on by
// itself; a test acts, calls Pump to let store answers and frames pass, and then looks at the
// result.
struct MenuTest : ::testing::Test {
  savetest::TempDir dir;
  engine::World world;
  engine::StoreStandIn* store = nullptr;
  EventComponent* bus = nullptr;
  UIComponent* ui = nullptr;
  ProcedureComponent* machine = nullptr;
  SaveComponent* save = nullptr;
  AudioComponent* audio = nullptr;
  QVD_LoginModule* login = nullptr;
  QVD_FlensoModule* feed = nullptr;
  UIPoolConfig table;
  // Owns the probe templates. The form table refers to them through plain pointers, so they have
  // to last as long as the test uses the forms.
  std::vector<std::unique_ptr<engine::Template>> probes;
  int gameStarts = 0;
  std::vector<std::string> fetched;  // avatar addresses asked for
  // The picture the content gives the avatar images while the player has none of their own.
  engine::Sprite* DefaultAvatar() {
    // The tests compare the result by address, so an image passes only if it holds this very
    // sprite, not one that merely looks the same. A failed load gives null, which is why the
    // account test first checks that it is not null.
    auto* picture = engine::Assets::Get().Load<engine::Texture2D>("interface/menu/DefaultAvatar");
    return picture ? picture->wholeSprite() : nullptr;
  }
  // Read at each fetch, not when the fetcher is installed, so a test can switch it on halfway
  // through.
  bool fetchFails = false;

  void SetUp() override {
    // Registration comes before any form or scene is loaded, because templates name their
    // component types by string.
    RegisterFrameworkTypes();
    RegisterServicesTypes();
    RegisterOverlayTypes();
    RegisterOverlayUITypes();
    RegisterMenuTypes();
    // The main menu's title answers clicks through an easter egg of the top layer.
    RegisterEasterEggTypes();
    RegisterAccountTypes();
    // The menu's scenery follows the background setting.
    RegisterViewTypes();
    engine::Types::Register<MenuProbeForm>();
    test_util::PushProcedureClasses();
    // Saves go to the test's own temporary folder, set before the save component is made, so one
    // test's stored scene cannot reach another.
    SaveComponent::SetSaveFolder(dir.path());
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    engine::SetSdkSettings(ShippedSettings());
    // The store is in place before the manager's Init further down, so the modules start up
    // against the scripted one.
    store = &engine::StoreStandIn::Install();

    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    bus->Subscription<GameStartEventArgs>(EventHandler([this](EventArgs&) { ++gameStarts; }));
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    for (const char* form : {"ui/forms/MainMenu", "ui/forms/UserMenu", "ui/forms/OverlayUIForm"})
      table.configs.push_back(
          {engine::Ref<engine::Template>(engine::Assets::Get().Load<engine::Template>(form))});
    // These four screens get probes in place of their real templates, so the menu's buttons can be
    // tested without what those screens do. MainMenu, UserMenu and OverlayUIForm are the real
    // ones.
    for (const char* name : {"WallMenu", "UnlockMenu", "SettingMenu", "AboutMenu"}) {
      auto t = std::make_unique<engine::Template>();
      // Each template is one object with a single component. Its uiFormName is the name the tests
      // look it up by, such as "WallMenu".
      t->root = {{"name", name},
                 {"components", engine::Json::array({{{"type", "MenuProbeForm"}, {"uiFormName", name}}})}};
      table.configs.push_back({engine::Ref<engine::Template>(t.get())});
      probes.push_back(std::move(t));
    }
    ui->currentPoolConfig = engine::Ref<UIPoolConfig>(&table);
    save = savetest_records::MakeSaveComponent(world, 0);
    engine::Object* a = world.CreateObject("Audio");
    a->AddComponent<engine::AudioSource>();
    audio = a->AddComponent<AudioComponent>();
    machine = world.CreateObject("Procedure")->AddComponent<ProcedureComponent>();
    machine->lunchIndex = -1;  // the tests enter the procedures they need

    VexmoraManager::Instance()->Init();
    login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
    feed = VexmoraManager::Instance()->GetModule<QVD_FlensoModule>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both modules
    // without checking them again.
    ASSERT_NE(login, nullptr);
    ASSERT_NE(feed, nullptr);
    // Notes the address before answering, so failed fetches are counted too. It answers within the
    // call: an error text and no picture on failure, or an empty error and a 4 by 2 picture on
    // success. Tests that use it can therefore look for the picture without waiting a frame.
    avatar::SetFetcher([this](const std::string& address, avatar::FetchDone done) {
      fetched.push_back(address);
      if (fetchFails)
        done({"offline", std::nullopt});
      else
        done({"", Pixels(4, 2)});
    });
    Pump();
  }

  // Each round settles the store before it steps the world, so an answer already due is in place
  // when the frame runs. Several rounds leave room for chains, such as a login followed by what
  // reacts to it.
  void Pump(int frames = 4) {
    for (int i = 0; i < frames; ++i) {
      store->Settle();
      world.Step();
    }
  }
  // The profile has to be set before the login that reads it. The closing ASSERT leaves only this
  // helper, so after a failed login the calling test still runs on.
  void SignIn(const std::string& nickname, const std::string& avatarAddress) {
    store->SetProfile(nickname, avatarAddress);
    login->Login(LoginType::Vexmora);
    Pump();
    ASSERT_TRUE(login->IsLogin());
  }
  // As the launch does: the main-menu procedure opens the menu one frame after its entry.
  MainMenuUIForm* EnterMainMenu() {
    machine->ChangeProcedure<MainMenuProcedure>(machine->currentOwner);
    Pump();
    // Gives null if the menu did not open, so callers check the result before using it.
    return ui->GetUIForm<MainMenuUIForm>("MainMenu");
  }
  // False both for a form that was never opened and for one that was closed. A test that must tell
  // them apart asks GetUIForm for null.
  bool Shown(const std::string& name) const {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(name);
    return f && f->object().activeInHierarchy();
  }
  // Runs no frame of its own, so a test can still see the panel as it is before its first step.
  MainMenuBottomPanel* LoadMenuScene() {
    engine::LoadSceneFile(world, "MainMenu");
    return world.FindFirst<MainMenuBottomPanel>();
  }
  // Reads the dot's own switch, so the answer does not depend on whether a parent of the dot is
  // hidden.
  static bool DotShown(MainMenuBottomPanel& p) { return p.redNotifyImage->object().activeSelf(); }
};

// An empty saved name counts as no save: it starts Pandrel_Text just as a deleted key does, while
// "Chapter_Two" is started as stored.
TEST_F(MenuTest, StartButtonStartsTheSavedSceneOrPandrelText) {
  struct Case {
    const char* saved;  // nullptr: nothing stored
    const char* started;
  } cases[] = {{nullptr, "Pandrel_Text"}, {"Chapter_Two", "Chapter_Two"}, {"", "Pandrel_Text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? c.saved : "(none)");
    if (c.saved)
      save->Save<std::string>(Constant::SaveDataConstant::GameSceneKey, c.saved);
    else
      save->DeleteKey(Constant::SaveDataConstant::GameSceneKey);
    MainMenuUIForm* menu = EnterMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Shown("MainMenu"));
    // The counter runs on through all the cases, so each press is measured against the value just
    // before it.
    int startsBefore = gameStarts;
    menu->startGameButton->Press();
    EXPECT_EQ(gameStarts, startsBefore + 1);
    EXPECT_FALSE(Shown("MainMenu"));
    auto* change = engine::Cast<ChangeSceneProcedure>(machine->CurrentProcedure());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->loadSceneName, c.started);
    // The start card shows at once; the start does not wait for it.
    EXPECT_TRUE(Shown("OverlayUIForm"));
  }
}

TEST_F(MenuTest, StartWithoutOverlayShowsNoCardAndASecondTapStartsNothing) {
  MainMenuUIForm* menu = EnterMainMenu();
  ASSERT_NE(menu, nullptr);
  menu->startGameOverlay = {};
  menu->startGameButton->Press();
  EXPECT_EQ(gameStarts, 1);
  // Null means the overlay form was never opened at all, which is stricter than its not being
  // shown.
  EXPECT_EQ(ui->GetUIForm<UIFormBase>("OverlayUIForm"), nullptr);
  // The scene is already changing: a late tap must not start it a second time.
  engine::LogCapture log;
  // Calls the handler directly instead of pressing the button, so the check inside the handler is
  // what has to refuse the second start.
  menu->onStartGameButtonClick();
  EXPECT_EQ(gameStarts, 1);
  EXPECT_TRUE(log.Contains("start ignored"));
}

TEST_F(MenuTest, OtherButtonsOpenTheirScreensAndLeaveTheMenuOpen) {
  MainMenuUIForm* menu = EnterMainMenu();
  ASSERT_NE(menu, nullptr);
  // Pairs each button, as a pointer to member, with the form it should open, so one loop covers
  // all four.
  struct Case {
    engine::Ref<engine::Button> MainMenuUIForm::*button;
    const char* form;
  } cases[] = {{&MainMenuUIForm::wallMenuButton, "WallMenu"},
               {&MainMenuUIForm::unlockMenuButton, "UnlockMenu"},
               {&MainMenuUIForm::settingButton, "SettingMenu"},
               {&MainMenuUIForm::aboutGameButton, "AboutMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    (menu->*c.button)->Press();
    auto* probe = ui->GetUIForm<MenuProbeForm>(c.form);
    ASSERT_NE(probe, nullptr);
    // Exactly one opening per press; a button wired twice would give 2.
    EXPECT_EQ(probe->opens, 1);
    EXPECT_TRUE(Shown(c.form));
    EXPECT_TRUE(Shown("MainMenu"));
  }
  // Checked after all four presses: none of them started the game or moved the procedure on from
  // the main menu.
  EXPECT_EQ(gameStarts, 0);
  EXPECT_NE(engine::Cast<MainMenuProcedure>(machine->CurrentProcedure()), nullptr);
}

TEST_F(MenuTest, FeedNoticesSetTheDotAndTheCount) {
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  // The rows share one panel and build on each other, so their order matters. After "12" the text
  // "abc" hides the dot but leaves 12 on the label; "5" then sets both, and the three ignored
  // codes must leave that dot and that 5 alone. The last row hides the dot and keeps the label.
  struct Case {
    Status status;
    const char* message;
    bool dot;
    const char* label;
  } cases[] = {
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "3", true, "3"},
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "0", false, "0"},  // no dot, but the label still says 0
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "12", true, "12"},
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "abc", false, "12"},  // not a number: no dot, label kept
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "", false, "12"},
      {Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "5", true, "5"},
      {Status::CALLBACK_CODE_GET_NOTICE_FAIL, "", true, "5"},  // ignored codes change nothing
      {Status::CALLBACK_CODE_PUBLISH_SUCCESS, "9", true, "5"},
      {Status::CALLBACK_CODE_SCENE_EVENT, "9", true, "5"},
      {Status::CALLBACK_CODE_FLENSO_APPEAR, "", false, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.status)) + " \"" + c.message + "\"");
    panel->OnFlensoCallBack(c.status, c.message);
    EXPECT_EQ(DotShown(*panel), c.dot);
    EXPECT_EQ(panel->notifyCountText->text(), c.label);
  }
  // Caught by hand because the test also reads the exception's fields: the parameter's name and
  // the number that was passed. An exception of another type is not caught here and fails the test
  // through gtest.
  try {
    panel->OnFlensoCallBack(Status(12345), "");
    ADD_FAILURE() << "an unknown status must throw";
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName, "status");
    EXPECT_EQ(e.ActualValue, 12345);
  }
}

TEST_F(MenuTest, UnknownFeedStatusFromTheStoreIsLoggedAndTheFeedGoesOn) {
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  engine::LogCapture log;
  store->SendFeedNotice(4242, "");
  Pump();
  EXPECT_TRUE(log.Contains("status"));
  store->SendFeedNotice(20000, "7");
  Pump();
  // The second notice reaching the label and the dot proves that the panel is still subscribed
  // after the first one failed.
  EXPECT_EQ(panel->notifyCountText->text(), "7");
  EXPECT_TRUE(DotShown(*panel));
}

TEST_F(MenuTest, PollAsksAtOnceThenEveryMinuteOfRealTimeUntilDestroyed) {
  int answers = 0;
  // Listens on the feed module itself, not through the panel, so it goes on counting after the
  // panel is destroyed. Only successful answers add to the count.
  feed->flensoCallBack.Add(
      engine::Delegate<void(Status, const std::string&)>([&answers](Status s, const std::string&) {
        answers += s == Status::CALLBACK_CODE_GET_NOTICE_SUCCESS;
      }));
  store->SetUnreadCount(4);
  world.time.timeScale = 0;  // the poll counts real time
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  // No frame has run yet, so the count of 4 waiting in the store has not reached the panel.
  EXPECT_FALSE(DotShown(*panel));
  Pump(2);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(DotShown(*panel));
  EXPECT_EQ(panel->notifyCountText->text(), "4");
  // At 60 frames a second this is 59 seconds. With the two short pumps around it, 3544 frames have
  // passed since the scene was loaded, just under the 3600 of a minute, so no second answer is
  // due.
  world.StepFrames(59 * 60);
  Pump(2);
  EXPECT_EQ(answers, 1);
  // One more second and the pump after it bring the total to 3606 frames, past the minute, and the
  // second answer arrives.
  world.StepFrames(60);
  Pump(2);
  EXPECT_EQ(answers, 2);
  world.Destroy(&panel->object());
  // Two more minutes, time enough for two polls if the timer had outlived the panel.
  world.StepFrames(2 * 3600);
  Pump(2);
  EXPECT_EQ(answers, 2);
  // Unsubscribed: a notice after the panel is gone reaches nobody.
  store->SendFeedNotice(99999, "");
  engine::LogCapture log;
  Pump();
  // The earlier test shows that a listening panel turns an unknown status into a log line with
  // this word, so its absence means that nobody handled the notice.
  EXPECT_FALSE(log.Contains("status"));
}

TEST_F(MenuTest, FeedOpensInTheScreensOrientationAndHoldsTheMusicWhileShown) {
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  engine::AudioClipAsset* clip = engine::Assets::Get().Load<engine::AudioClipAsset>("audio/music/MainMenu");
  ASSERT_NE(clip, nullptr);
  audio->PlayMusic(clip, 1, true);
  engine::AudioSource* music = audio->MusicPlayer(clip);
  ASSERT_NE(music, nullptr);
  // With no orientation asked for, the window's shape decides: 1920 by 1080 is landscape. The last
  // two rows set the two against each other, and the orientation asked for wins: 1920 by 1080 with
  // PortraitUpsideDown opens in portrait.
  struct Case {
    int width, height;
    engine::ScreenOrientation asked;
    const char* report;
  } cases[] = {{1920, 1080, engine::ScreenOrientation::Unknown, "feed: opened in landscape"},
               {1080, 1920, engine::ScreenOrientation::Unknown, "feed: opened in portrait"},
               {1920, 1080, engine::ScreenOrientation::PortraitUpsideDown, "feed: opened in portrait"},
               {1080, 1920, engine::ScreenOrientation::LandscapeRight, "feed: opened in landscape"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    engine::Screen::Get().SetSize(c.width, c.height);
    engine::Screen::Get().SetOrientation(c.asked);
    // Lights the dot first, so finding it dark after the press shows that opening the feed cleared
    // it.
    panel->OnFlensoCallBack(Status::CALLBACK_CODE_GET_NOTICE_SUCCESS, "2");
    // Made anew for each case, so the comparison below sees this opening's report alone and would
    // also catch a second one.
    test_util::Reports reports;
    panel->flensoButton->Press();
    Pump();
    EXPECT_EQ(reports.lines, std::vector<std::string>{c.report});
    EXPECT_TRUE(music->isPaused());
    EXPECT_FALSE(DotShown(*panel));
    store->FeedClose();
    Pump();
    EXPECT_FALSE(music->isPaused());
    // Music that had been stopped would not be paused either, so playing is checked as well.
    EXPECT_TRUE(music->isPlaying());
  }
}

TEST_F(MenuTest, WithoutAFeedModuleThePollAndTheFeedButtonDoNothing) {
  // Emptied before the scene is loaded, so the panel finds no feed module from its first frame on.
  VexmoraManager::Instance()->modules.clear();
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  engine::LogCapture log;
  test_util::Reports reports;
  Pump();
  panel->flensoButton->Press();
  // Asks directly as well, so the test covers the request itself and not only the timer and the
  // button.
  panel->FetchNotification();
  Pump();
  EXPECT_TRUE(reports.lines.empty());
  EXPECT_FALSE(DotShown(*panel));
  EXPECT_FALSE(log.Contains("feed used"));
}

TEST_F(MenuTest, PanelShowsTheSignedInAvatarOnceAndTheDefaultPictureWithNobodySignedIn) {
  SignIn("旅人", "avatars/traveller");
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  engine::UiImage* image = panel->userProfileAvatarImage.get();
  EXPECT_EQ(fetched, std::vector<std::string>{"avatars/traveller"});
  ASSERT_NE(image->sprite.get(), DefaultAvatar());
  ASSERT_NE(image->sprite.get(), nullptr);
  EXPECT_TRUE(image->enabled());
  // The sprite covers the whole 4 by 2 picture that the fetcher returned, which also shows where
  // the sprite came from.
  EXPECT_EQ(image->sprite->pixelRect(), glm::vec4(0, 0, 4, 2));
  EXPECT_EQ(image->sprite->pivot, glm::vec2(0, 0));
  // Enabled again with a picture: nothing is fetched again.
  panel->object().SetActive(false);
  panel->object().SetActive(true);
  EXPECT_EQ(fetched.size(), 1u);

  login->Logout();
  Pump();
  ASSERT_FALSE(login->IsLogin());
  panel->object().SetActive(false);
  panel->object().SetActive(true);
  // Enabling the panel with nobody signed in has to replace the picture of the former user, and it
  // does so without a new fetch.
  EXPECT_EQ(image->sprite.get(), DefaultAvatar());
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(MenuTest, ProfileButtonOpensTheAccountScreenWhichShowsTheUserAndFetchesThePictureOnce) {
  SignIn("旅人", "avatars/traveller");
  MainMenuBottomPanel* panel = LoadMenuScene();
  ASSERT_NE(panel, nullptr);
  // Forgets the panel's own fetch, so the list checked at the end holds only what the account
  // screen asked for.
  fetched.clear();
  panel->userProfileButton->Press();
  auto* account = ui->GetUIForm<UserUIForm>("UserMenu");
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(Shown("UserMenu"));
  EXPECT_EQ(account->userNameText->text(), "旅人");
  EXPECT_TRUE(account->userProfileImage->enabled());
  ASSERT_NE(account->userProfileImage->sprite.get(), nullptr);
  account->closeButton->Press();
  EXPECT_FALSE(Shown("UserMenu"));
  // The second opening finds the picture from the first, so the list still has one address.
  ui->OpenUIForm("UserMenu");
  EXPECT_EQ(fetched, std::vector<std::string>{"avatars/traveller"});
}

TEST_F(MenuTest, AccountScreenWithoutUserOrWithAFailedFetch) {
  // Nobody signed in: the content's default picture shows, the name is left as it is.
  ui->OpenUIForm("UserMenu");
  auto* account = ui->GetUIForm<UserUIForm>("UserMenu");
  ASSERT_NE(account, nullptr);
  ASSERT_NE(DefaultAvatar(), nullptr);
  EXPECT_EQ(account->userProfileImage->sprite.get(), DefaultAvatar());
  EXPECT_TRUE(account->userProfileImage->enabled());
  EXPECT_EQ(account->userNameText->text(), "");
  EXPECT_TRUE(fetched.empty());

  // Signed in, but the fetch fails: the default picture stays, and the next opening tries again.
  SignIn("", "avatars/traveller");
  // Set after signing in and before the next opening, so both openings that follow fail to get a
  // picture.
  fetchFails = true;
  ui->OpenUIForm("UserMenu");
  EXPECT_TRUE(account->userProfileImage->enabled());
  EXPECT_EQ(account->userProfileImage->sprite.get(), DefaultAvatar());
  EXPECT_EQ(account->userNameText->text(), "");  // an empty nickname is allowed
  ui->OpenUIForm("UserMenu");
  // One request for each of the two openings: a failed fetch is not remembered as done.
  EXPECT_EQ(fetched.size(), 2u);
}

TEST_F(MenuTest, LogoutSignsOutWithoutClosingTheScreenAndTheMenuLeavesForTheEntryScene) {
  SignIn("旅人", "");
  ASSERT_NE(EnterMainMenu(), nullptr);
  ui->OpenUIForm("UserMenu");
  auto* account = ui->GetUIForm<UserUIForm>("UserMenu");
  ASSERT_NE(account, nullptr);
  std::vector<std::string> leaving;
  // The listener must still receive the user who is leaving, nickname included; "(none)" in the
  // list would mean the user was dropped before the event.
  login->logoutEvent.Add(engine::Delegate<void(const QVDUser*)>(
      [&leaving](const QVDUser* u) { leaving.push_back(u ? u->Get("nickname") : "(none)"); }));
  account->logoutButton->Press();
  EXPECT_TRUE(login->IsLogin());  // not awaited
  Pump();
  EXPECT_FALSE(login->IsLogin());
  EXPECT_EQ(leaving, std::vector<std::string>{"旅人"});
  EXPECT_TRUE(Shown("UserMenu"));
  // The account screen stays, but the main menu closes, because the logout also moves the
  // procedure on to a scene change.
  EXPECT_FALSE(Shown("MainMenu"));
  auto* change = engine::Cast<ChangeSceneProcedure>(machine->CurrentProcedure());
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->loadSceneName, "GameEntry");
}

TEST_F(MenuTest, SceneRelayTurnsFormAndStartEventsIntoItsBoundEvents) {
  ASSERT_NE(LoadMenuScene(), nullptr);
  Pump(1);  // the relay subscribes at its first frame
  auto* group = world.FindObject("BottomPanel")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The scene binds: main menu shown -> bar shown; another app screen over it, or the start -> bar hidden.
  struct Step {
    // The trace prints these as numbers: 0 for open, 1 for close, 2 for start.
    enum { Open, Close, Start } action;
    const char* form;
    float alpha;
  } steps[] = {{Step::Open, "MainMenu", 1},   {Step::Open, "SettingMenu", 0}, {Step::Close, "SettingMenu", 1},
               {Step::Open, "WallMenu", 0},   {Step::Close, "WallMenu", 1},   {Step::Open, "AboutMenu", 0},
               {Step::Close, "AboutMenu", 1}, {Step::Open, "UserMenu", 1},    {Step::Open, "UnlockMenu", 1},
               {Step::Close, "MainMenu", 0},  {Step::Open, "MainMenu", 1},    {Step::Start, "", 0}};
  // The steps run on one scene and each starts from the bar as the last one left it. UserMenu and
  // UnlockMenu are opened while the bar shows, and it must stay at 1, since those two do not hide
  // it.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.form) + " " + std::to_string(int(s.action)));
    if (s.action == Step::Open)
      ui->OpenUIForm(s.form);
    else if (s.action == Step::Close)
      ui->CloseUIForm(s.form);
    else
      bus->Fire(GameStartEventArgs());
    // Checked with no frame in between, so the relay has to act while the event is being fired.
    EXPECT_FLOAT_EQ(group->alpha, s.alpha);
    // A hidden bar must also stop catching taps, or it would block whatever lies behind it.
    EXPECT_EQ(group->blocksRaycasts, s.alpha == 1);
  }
  // Gone with its object: no more relays.
  world.Destroy(&world.FindFirst<MainMenuEventHandler>()->object());
  ui->OpenUIForm("MainMenu");
  // With the relay alive, opening the main menu would bring the bar back to 1; it stays at the 0
  // that the start left.
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(MenuTest, ContentFetcherReadsPicturesInsideTheContentFolderOnly) {
  // The folder's name matters: "../content/avatars/guest" leads back to the real guest picture, so
  // that case can fail only because the address steps out of the folder, not because the file is
  // absent.
  fs::path content = dir.path() / "content";
  fs::create_directories(content / "avatars");
  engine::Image pic = Pixels(3, 5);
  ASSERT_TRUE(engine::WritePng((content / "avatars/guest.png").string(), 3, 5, pic.pixels));
  // Found under the right name but impossible to decode, which must end like a missing picture.
  std::ofstream(content / "avatars/broken.png") << "not a picture";
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content));
  // An empty fetcher removes the one from SetUp, so the addresses are read from the content folder
  // set just above.
  avatar::SetFetcher({});
  struct Case {
    const char* address;
    bool shown;
  } cases[] = {{"avatars/guest", true},
               {"avatars/missing", false},
               {"avatars/broken", false},
               {"../content/avatars/guest", false},
               {"/avatars/guest", false},
               {"https://example.org/a.png", false},
               {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::Object* o = world.CreateObject("Avatar");
    auto* image = o->AddComponent<engine::UiImage>();
    // Starts disabled, so the image being enabled afterwards can only come from a picture that
    // arrived.
    image->SetEnabled(false);
    avatar::Download(c.address, engine::Ref<engine::UiImage>(image));
    EXPECT_EQ(image->sprite.get(), nullptr);  // answered on a later frame, like a download
    Pump(1);
    EXPECT_EQ(image->sprite.get() != nullptr, c.shown);
    EXPECT_EQ(image->enabled(), c.shown);
    if (c.shown) {
      // 3 by 5 is the size of the file written above, not the 4 by 2 of the fixture's fetcher, so
      // the picture really came from the folder.
      EXPECT_EQ(image->sprite->size(), glm::vec2(3, 5));
    }
  }
  // The image may be gone before the answer comes.
  auto* image = world.CreateObject("Gone")->AddComponent<engine::UiImage>();
  avatar::Download("avatars/guest", engine::Ref<engine::UiImage>(image));
  // Destroyed between the request and its answer. There is nothing left to compare; the test
  // passes if the frame that delivers the answer leaves the dead image alone.
  world.Destroy(&image->object());
  Pump(1);
}

}  // namespace
