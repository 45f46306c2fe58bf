// The flow's procedures from the splash to play: launch counts, the start-up barrier, login and age
// check, the launch, scene changes with their releases and routing, the main menu and play.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/audio/source.h"
#include "engine/audio/tone.h"
#include "engine/bundle/packs.h"
#include "engine/bundle_test_util.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/scene_file.h"
#include "engine/platform/platform.h"
#include "engine/save_test_util.h"
#include "engine/sdk/ads_stand_in.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "engine/ui/sprite.h"
#include "flow/procedure_test_util.h"
#include "flow/progress/ProgressManager.h"
#include "flow/utility/GameUtility.h"
#include "framework/archive/Archive.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/setting/SettingManager.h"
#include "framework/ui/UIComponent.h"
#include "interface/flow/GuidUIForm.h"
#include "interface/flow/Register.h"
#include "services/Register.h"
#include "services/services_fixture.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingManager.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/ItemStack.h"
#include "state/message/MessageSystem.h"
#include "story/Register.h"
#include "story/data/NarrativeData.h"
#include "world/input/InputManager.h"

namespace {

using Keys = Constant::SaveDataConstant;
using Strings = std::vector<std::string>;

// Build writes a form file and a pool entry for these names. "GuidMenu" gets its entry in the same
// loop but its file separately, because it needs a component with pages. A test that opens another
// form has to add its name here.
const char* const kForms[] = {"MainMenu",
                              "PauseMenu",
                              "SettingMenu",
                              "LaunchMenu",
                              "GuidMenu",
                              "GameOverMenu",
                              "EndingMenu",
                              "LoginMenu",
                              "OverlayUIForm",
                              "GameCrashMenu",
                              "FlashBackingEasterEggsMenu"};

// Every bus event the flow fires that the tests look at, as short lines.
struct BusLog {
  // Kept in order of arrival across the different events, so comparing the whole list checks both
  // what was fired and in which order. Tests clear it between steps.
  Strings lines;
  void Start(EventArgs&) { lines.push_back("start"); }
  void Launch(EventArgs&) { lines.push_back("launch"); }
  void Reloaded(EventArgs&) { lines.push_back("reloaded"); }
  void Crash(EventArgs&) { lines.push_back("crash"); }
  // The handlers cast without a check, so each one must be joined to exactly the event type it
  // casts to. Changing a handler's cast means changing its line in Join as well.
  void Bundle(EventArgs& e) {
    lines.push_back("bundle " + static_cast<AssetBundleLoadSuccessEventArgs&>(e).path);
  }
  void StoryEnding(EventArgs& e) {
    auto& a = static_cast<OnStoryEndingCompletedEventArgs&>(e);
    lines.push_back("story-ending " + a.ending->endingName);
  }
  void EndingCompleted(EventArgs& e) {
    auto& a = static_cast<EndingCompletedEventArgs&>(e);
    // A null ending is a case the tests raise on purpose, so it is written as "-" instead of being
    // read.
    lines.push_back("ending-completed " + (a.ending ? a.ending->endingName : std::string("-")));
  }
  void ArchiveDone(EventArgs& e) {
    lines.push_back("archive " + static_cast<ArchiveCompletedEventArgs&>(e).archive->archiveName);
  }
  void Pushed(EventArgs& e) { lines.push_back("pushed " + static_cast<MessagePushedEventArgs&>(e).Message); }
  void Poped(EventArgs& e) { lines.push_back("poped " + static_cast<MessagePopedEventArgs&>(e).Message); }
  void Notify(EventArgs& e) {
    auto& a = static_cast<NotifyPushedEventArgs&>(e);
    lines.push_back("notify " + a.Notify + " " + (a.Image ? a.Image->name : std::string("-")));
  }
  void ItemAdd(EventArgs& e) { Item("add", static_cast<InventoryItemAddEventArgs&>(e).ItemStack); }
  void ItemReduce(EventArgs& e) { Item("reduce", static_cast<InventoryItemReduceEventArgs&>(e).ItemStack); }
  void ItemUse(EventArgs& e) { Item("use", static_cast<InventoryItemUseEventArgs&>(e).ItemStack); }
  void Input(EventArgs& e) {
    // "input 1" means the input was frozen, "input 0" that it was released.
    lines.push_back(std::string("input ") +
                    (static_cast<InputManagerDisableChangedEventArgs&>(e).disable ? "1" : "0"));
  }
  void LoginOk(EventArgs& e) {
    lines.push_back("login-ok " + static_cast<QVD_LoginSuccessEventArgs&>(e).user->objectId);
  }
  void LoginFail(EventArgs& e) {
    // Just the presence of a user is noted, so a failure with nobody signed in reads "login-fail
    // -".
    lines.push_back(static_cast<QVD_LoginFailEventArgs&>(e).user ? "login-fail user" : "login-fail -");
  }
  void Item(const char* what, const ItemStack* s) {
    lines.push_back(std::string("item-") + what + " " + std::to_string(s->amount));
  }

  // The subscriptions point at this object, so it has to stay where it is while the bus can fire.
  // That is why FlowTest empties `lines` for a new world and keeps the same log.
  void Join(EventComponent& bus) {
    bus.Subscription<GameStartEventArgs>({this, &BusLog::Start});
    bus.Subscription<GameLaunchEventArgs>({this, &BusLog::Launch});
    bus.Subscription<GameReloadedEventArgs>({this, &BusLog::Reloaded});
    bus.Subscription<GameCrashEventArgs>({this, &BusLog::Crash});
    bus.Subscription<AssetBundleLoadSuccessEventArgs>({this, &BusLog::Bundle});
    bus.Subscription<OnStoryEndingCompletedEventArgs>({this, &BusLog::StoryEnding});
    bus.Subscription<EndingCompletedEventArgs>({this, &BusLog::EndingCompleted});
    bus.Subscription<ArchiveCompletedEventArgs>({this, &BusLog::ArchiveDone});
    bus.Subscription<MessagePushedEventArgs>({this, &BusLog::Pushed});
    bus.Subscription<MessagePopedEventArgs>({this, &BusLog::Poped});
    bus.Subscription<NotifyPushedEventArgs>({this, &BusLog::Notify});
    bus.Subscription<InventoryItemAddEventArgs>({this, &BusLog::ItemAdd});
    bus.Subscription<InventoryItemReduceEventArgs>({this, &BusLog::ItemReduce});
    bus.Subscription<InventoryItemUseEventArgs>({this, &BusLog::ItemUse});
    bus.Subscription<InputManagerDisableChangedEventArgs>({this, &BusLog::Input});
    bus.Subscription<QVD_LoginSuccessEventArgs>({this, &BusLog::LoginOk});
    bus.Subscription<QVD_LoginFailEventArgs>({this, &BusLog::LoginFail});
  }
};

// A packed (or loose) build with the entry, main-menu and default game scenes and plain forms, the
// framework components made as the entry scene makes them, the SDK stand-ins and a clean save folder.
struct FlowTest : ::testing::Test {
  // Three separate folders: the content tree as written, the packs made from it, and the saves.
  // They are held by pointer so that Fresh can swap in empty ones in the middle of a test.
  std::unique_ptr<savetest::TempDir> content, data, saves;
  std::unique_ptr<engine::World> world_;
  // This pointer and the component pointers below are set anew by Build. A copy a test took before
  // calling Fresh must not be used after it.
  engine::StoreStandIn* store = nullptr;
  EventComponent* bus = nullptr;
  UIComponent* ui = nullptr;
  ProcedureComponent* machine = nullptr;
  SaveComponent* save = nullptr;
  AudioComponent* audio = nullptr;
  ResourceComponent* resource = nullptr;
  BusLog bus_log;
  Strings reports;  // "frame kind: detail"
  engine::ReportSink previousSink;
  std::vector<std::unique_ptr<engine::Entity>> owned;

  // The sink goes in before the first world is made, so reports from building it are caught too.
  // Each report is stamped with the current frame, and the timing tests rely on that stamp.
  void SetUp() override {
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::to_string(engine::time().frameCount) + " " + std::string(k) + ": " +
                        std::string(d));
    });
    Fresh(true);
  }
  void TearDown() override {
    // The entities go first, then the world, and the old sink comes back last. Reports made while
    // the world goes down still reach a living fixture, and after that nothing holds the lambda
    // that captured it.
    owned.clear();
    world_.reset();
    engine::SetReportSink(previousSink);
  }

  // A new world (and new folders) for the next case.
  void Fresh(bool packed, int lunchIndex = -1) {
    // The old world is gone before its folders are replaced and before the new one is made, so two
    // worlds never exist side by side. The logs are emptied after the world has gone, which also
    // drops what it reported on its way out.
    owned.clear();
    world_.reset();
    reports.clear();
    bus_log.lines.clear();
    content = std::make_unique<savetest::TempDir>();
    data = std::make_unique<savetest::TempDir>();
    saves = std::make_unique<savetest::TempDir>();
    world_ = std::make_unique<engine::World>();
    Build(packed, lunchIndex);
  }

  void Build(bool packed, int lunchIndex) {
    test_util::RegisterAll();
    test_util::PushProcedureClasses();
    RegisterServicesTypes();
    RegisterFlowFormTypes();
    engine::SetSdkSettings(ShippedSettings());
    store = &engine::StoreStandIn::Install();
    engine::AdsStandIn::Install();
    SaveComponent::SetSaveFolder(saves->path());

    // Two of these scenes lead to special routes, "GameEntry" and "MainMenu". "Pandrel_Text" is
    // the default game scene and "Other" a second one. "story/Vars" is the variable store PlayTest
    // attaches to its story player.
    std::map<std::string, std::string> files = {
        {"scenes/GameEntry.json", "{\"objects\":[]}"},
        {"scenes/MainMenu.json", packtest::SceneWith({"menu"})},
        {"scenes/Pandrel_Text.json", packtest::SceneWith({"story"})},
        {"scenes/Other.json", packtest::SceneWith({"other"})},
        {"story/Vars.json", R"({"type":"NarrativeDataBase"})"},
    };
    std::string table;
    for (const char* form : kForms) {
      if (std::string(form) != "GuidMenu")
        files[std::string("ui/forms/") + form + ".json"] =
            std::string(R"({"type":"Template","object":{"name":")") + form +
            R"(","components":[{"type":"UIFormBase","uiFormName":")" + form + R"("}]}})";
      // Adds one entry to the pool table, with a comma before it except for the first. The first
      // form gives {"uiForm":"ui/forms/MainMenu"}, the path of the file written above without its
      // extension.
      table += std::string(table.empty() ? "" : ",") + R"({"uiForm":"ui/forms/)" + form + "\"}";
    }
    // A guide of three pages, without a text to show them on.
    files["ui/forms/GuidMenu.json"] =
        R"({"type":"Template","object":{"name":"GuidMenu","components":[{"type":"GuidUIForm","uiFormName":"GuidMenu",)"
        R"("contents":[{"dialogue":["1"]},{"dialogue":["2"]},{"dialogue":["3"]}]}]}})";
    files["ui/UIPoolConfig.json"] = R"({"type":"UIPoolConfig","configs":[)" + table + "]}";
    packtest::WriteTree(content->path(), files);
    std::filesystem::create_directories(content->path() / "music");
    engine::Tone tone;
    tone.seconds = 2;
    ASSERT_TRUE(engine::WriteToneWav((content->path() / "music/Theme.wav").string(), tone));
    // The same tree serves both kinds of build. Packed, it is turned into packs in `data` and
    // opened through ContentPacks. Loose, the folder is read directly and scene changes have no
    // pack to ask for.
    if (packed) {
      packtest::Pack(content->path(), data->path());
      auto source = engine::ContentPacks::Get().Open(data->path());
      ASSERT_TRUE(source);
      engine::Assets::Get().SetSource(source);
    } else {
      engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content->path()));
    }

    engine::Object* root = engine::world().CreateObject("GameFramework");
    root->AddComponent<GameManager>();
    bus = engine::world().CreateObject("Event", root)->AddComponent<EventComponent>();
    // Joined before the other components exist, so events they fire while starting are not lost.
    bus_log.Join(*bus);
    // Made inactive so that the pool config is in place before the component wakes. The procedure
    // object below is built the same way for the sake of its launch index.
    engine::Object* uiObject = engine::world().CreateObjectInactive("UI", root, nullptr);
    ui = static_cast<UIComponent*>(uiObject->AddComponent(UIComponent::StaticType()));
    ui->currentPoolConfig = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
    engine::world().Activate(*uiObject);
    engine::Object* procedureObject = engine::world().CreateObjectInactive("Procedure", root, nullptr);
    machine =
        static_cast<ProcedureComponent*>(procedureObject->AddComponent(ProcedureComponent::StaticType()));
    // With -1 the machine launches nothing and the test enters the first procedure itself. With 6
    // it launches the splash on its first frame.
    machine->lunchIndex = lunchIndex;
    engine::world().Activate(*procedureObject);
    audio = engine::world().CreateObject("Audio", root)->AddComponent<AudioComponent>();
    save = engine::world().CreateObject("Save", root)->AddComponent<SaveComponent>();
    resource = engine::world().CreateObject("Resource", root)->AddComponent<ResourceComponent>();
    engine::world().CreateObject("Scene", root)->AddComponent<SceneComponent>();
  }

  // Lets the stand-ins' workers finish and hands their completions over, a frame at a time.
  void Pump(int frames = 12) {
    for (int i = 0; i < frames; ++i) {
      store->Settle();
      engine::world().Step();
    }
  }
  // The start-up parts that need it: the store's modules and the pack manifest.
  void StartServices() {
    VexmoraManager::Instance()->Init();
    resource->Init();
    Pump(4);
  }
  // The two keep flags are written in every owner made here, while the scene key is written only
  // when a scene is given. An empty string still counts as given, which the "nothing to load" case
  // needs.
  ProcedureOwnerPtr Owner(std::optional<std::string> scene = std::nullopt, bool keepForms = false,
                          bool keepMusic = false) {
    auto o = std::make_shared<ProcedureOwner>();
    if (scene) o->SetData(ChangeSceneProcedure::NextSceneDataKey, *scene);
    o->SetData(ChangeSceneProcedure::KeepUIFormKey, keepForms);
    o->SetData(ChangeSceneProcedure::KeepBackgroundMusicKey, keepMusic);
    return o;
  }
  std::string Current() const { return machine->currentProcedureName; }
  // False covers three states: never opened, hidden and released. A test that has to tell hidden
  // from released also checks whether GetUIForm returns null.
  bool Shown(const std::string& form) const {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(form);
    return f && f->object().activeSelf();
  }
  // Report lines of one kind, without their frame numbers.
  Strings Reported(const std::string& kind) const {
    Strings out;
    for (const std::string& line : reports) {
      // Skips the frame number, then compares the kind with its colon. For "12 startup: X" and the
      // kind "startup" the space is at 2, the comparison starts at 3, and the detail starts at 2 +
      // 7 + 3 = 12. The colon keeps a kind from matching a longer one that begins the same way.
      size_t at = line.find(' ');
      if (line.compare(at + 1, kind.size() + 1, kind + ":") == 0)
        out.push_back(line.substr(at + kind.size() + 3));
    }
    return out;
  }
  // The frame of the first report line ending with `detail`; -1 when there is none.
  long FrameOf(const std::string& detail) const {
    // The match is on the end of the line, so callers pass the kind as well: "procedure:
    // LoginProcedure" cannot match a longer procedure name that ends in the same word. From "7
    // form: MainMenu opened" the result is 7. Tests clear `reports` when they want the first match
    // after some point.
    for (const std::string& line : reports)
      if (line.size() >= detail.size() &&
          line.compare(line.size() - detail.size(), detail.size(), detail) == 0)
        return std::stol(line.substr(0, line.find(' ')));
    return -1;
  }
  // A music player the audio component owns, as PlayMusic registers one.
  engine::AudioSource* AddMusicPlayer() {
    auto* clip = engine::Assets::Get().Load<engine::AudioClipAsset>("music/Theme");
    EXPECT_NE(clip, nullptr);
    audio->PlayMusic(clip, 1, true);
    engine::AudioSource* player = audio->MusicPlayer(clip);
    EXPECT_TRUE(player && player->isPlaying());
    return player;
  }
  // The fixture takes ownership and the caller gets a plain pointer. It is valid until the next
  // Fresh or the end of the test, both of which release these entities before the world.
  template <class T>
  T* Own(std::unique_ptr<T> e) {
    T* raw = e.get();
    owned.push_back(std::move(e));
    return raw;
  }
  QVD_LoginModule* Login() { return VexmoraManager::Instance()->GetModule<QVD_LoginModule>(); }
  // Puts the user straight into the login module, so no login event is raised; a test that needs
  // one invokes it. Call it after StartServices, which sets the modules up. An empty nickname
  // leaves the property out instead of storing an empty one.
  void SignIn(const std::string& id, const std::string& nickname) {
    QVDUser user;
    user.objectId = id;
    if (!nickname.empty()) user.properties["nickname"] = nickname;
    Login()->currentUser = std::make_shared<const QVDUser>(user);
  }
};

// --- splash ---

TEST_F(FlowTest, SplashChoosesByTheStoredLaunchCount) {
  // The guide's page count is the border between the two forms: stored counts below three open the
  // guide, three and above open the video. The table depends on this value, so it is checked
  // first.
  ASSERT_EQ(GuidUIForm::ContentCount(), 3);
  struct Case {
    std::optional<int> stored;
    const char* form;        // opened on entry
    const char* afterVideo;  // what the end of the video leads to ("" for the guide path)
  };
  // The end of the video raises the count first and the new value decides. A stored 9 becomes 10
  // and quits, 10 becomes 11 and opens the flashback, while 3, 11 and 40 become 4, 12 and 41 and
  // go on to initialization.
  const Case cases[] = {
      {std::nullopt, "GuidMenu", ""},
      {1, "GuidMenu", ""},
      {3, "LaunchMenu", "init one frame later"},
      {9, "LaunchMenu", "quit"},
      {10, "LaunchMenu", "flashback"},
      {11, "LaunchMenu", "init one frame later"},
      {40, "LaunchMenu", "init one frame later"},
  };
  for (const Case& c : cases) {
    // -1 in the trace marks the case with nothing stored, which the splash treats as a count of 0.
    SCOPED_TRACE(c.stored ? *c.stored : -1);
    Fresh(true);
    if (c.stored) save->Save(Keys::LaunchGameCountKey, *c.stored);
    machine->ChangeProcedure<SplashProcedure>(Owner());
    // Entering the splash reads the count without raising it. The rise, and the save that goes
    // with it, come with the end of the video.
    EXPECT_EQ(SettingManager::Instance()->LaunchGameCount, c.stored.value_or(0));
    for (const char* form : {"GuidMenu", "LaunchMenu"})
      EXPECT_EQ(Shown(form), std::string(form) == c.form) << form;
    if (std::string(c.afterVideo).empty()) continue;

    const int previous = c.stored.value_or(0);
    bus->Fire(LaunchVideoCompletedEventArgs());
    EXPECT_EQ(SettingManager::Instance()->LaunchGameCount, previous + 1);
    EXPECT_EQ(save->Load<int>(Keys::LaunchGameCountKey), previous + 1);
    EXPECT_EQ(engine::world().quitRequested(), std::string(c.afterVideo) == "quit");
    EXPECT_EQ(Shown("FlashBackingEasterEggsMenu"), std::string(c.afterVideo) == "flashback");
    EXPECT_EQ(Current(), "SplashProcedure");  // never inside the video's report
    // Besides starting the services this steps four frames, enough for the waiting change to
    // initialization to happen where there is one.
    StartServices();
    if (std::string(c.afterVideo) == "flashback") {
      // Those frames must not move the flashback case on. It waits for its own completion event,
      // and the change follows that event at once.
      EXPECT_EQ(Current(), "SplashProcedure");
      bus->Fire(EasterEggs_FlashBackingCompleteEventArgs());
      EXPECT_NE(FrameOf("procedure: InitializationProcedure"), -1);
    } else if (std::string(c.afterVideo) == "init one frame later") {
      EXPECT_NE(FrameOf("procedure: InitializationProcedure"), -1);
    } else {
      EXPECT_EQ(FrameOf("procedure: InitializationProcedure"), -1);
    }
  }
}

TEST_F(FlowTest, TheVideoGoesOnAfterOnePhysicsStepAndOneFrameEndAndIsHeardOnlyWhileSplashIsCurrent) {
  // A stored 12 becomes 13, which is neither the quitting count nor the flashback count, so only
  // the plain path and its timing are left to test.
  save->Save(Keys::LaunchGameCountKey, 12);
  machine->ChangeProcedure<SplashProcedure>(Owner());
  const long fired = engine::time().frameCount;
  bus->Fire(LaunchVideoCompletedEventArgs());
  EXPECT_EQ(Current(), "SplashProcedure");
  // The wait is for a physics step followed by a frame end. One frame is shorter than a physics
  // step, so the first Step brings none and the second brings both, which puts the change at
  // `fired` + 2.
  engine::world().Step();  // 1/60 s of time: no physics step yet
  EXPECT_EQ(Current(), "SplashProcedure");
  engine::world().Step();  // its physics step, then its end
  EXPECT_EQ(FrameOf("procedure: InitializationProcedure"), fired + 2);
  // Left: a late video report counts nothing more.
  bus->Fire(LaunchVideoCompletedEventArgs());
  // The first report took the count from 12 to 13. The second arrives after the splash was left
  // and must leave it at 13.
  EXPECT_EQ(SettingManager::Instance()->LaunchGameCount, 13);
}

TEST_F(FlowTest, TheGuidesLastPageGoesOnAtOnceWithoutTheVideo) {
  save->Save(Keys::LaunchGameCountKey, 2);
  machine->ChangeProcedure<SplashProcedure>(Owner());
  EXPECT_TRUE(Shown("GuidMenu"));
  EXPECT_FALSE(Shown("LaunchMenu"));
  bus->Fire(GuidCompletedEventArgs());
  // The change carries the frame number of the event itself. The video path, by contrast, takes
  // two more frames.
  EXPECT_EQ(FrameOf("procedure: InitializationProcedure"), long(engine::time().frameCount));
}

TEST_F(FlowTest, TheEntrySceneLaunchesSplashWhichOpensTheVideoOnceTheGuideIsDone) {
  Fresh(true, 6);
  // The count is saved after the world is built but before its first Step, because the machine
  // launches the splash on that frame and the splash reads the count on entry. A 20 is past the
  // guide, so the video form opens.
  save->Save(Keys::LaunchGameCountKey, 20);
  engine::world().Step();
  EXPECT_EQ(Current(), "SplashProcedure");
  EXPECT_TRUE(Shown("LaunchMenu"));
}

// --- the start-up barrier ---

TEST_F(FlowTest, TheBarrierChangesToLoginOnTheFrameCallAfterTheEighthReport) {
  struct Case {
    bool editor;       // no manifest to wait for
    bool storedLists;  // "GameEndings" and "GameArchives" present
  };
  // The lists are left out of the third case, since they do not depend on the manifest.
  // StartServices is not called: entering the procedure has to bring the parts up itself.
  for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.editor) + std::to_string(c.storedLists));
    Fresh(true);
    // Set before the entry, which is where the resource part is started. In editor mode it reports
    // at once, otherwise after the manifest is read.
    resource->editorMode = c.editor;
    // One stored ending and one stored achievement show that the managers load their lists as part
    // of starting up. With nothing stored the start-up must still reach the same count.
    if (c.storedLists) {
      Ending e;
      e.endingName = "E1";
      save->Save(Keys::GameEndingsKey, std::vector<Ending>{e});
      Archive a;
      a.archiveName = "A1";
      save->Save(Keys::GameArchivesKey, std::vector<Archive>{a});
    }
    auto* init = ProcedureComponent::GetProcedure<InitializationProcedure>();
    machine->ChangeProcedure<InitializationProcedure>(Owner());
    EXPECT_EQ(Current(), "InitializationProcedure");
    const uint32_t atEntry = init->currentInitCount;
    // In editor mode the eight parts have reported by the time the entry returns. With a manifest
    // to read, seven have, and the eighth report needs later frames.
    EXPECT_EQ(atEntry, c.editor ? 8u : 7u);
    if (c.storedLists) {
      ASSERT_EQ(EndingManager::Instance()->CompleteEndings().size(), 1u);
      EXPECT_EQ(EndingManager::Instance()->CompleteEndings()[0]->endingName, "E1");
      ASSERT_EQ(ArchiveManager::Instance()->CompleteArchives().size(), 1u);
    }
    // A part reporting twice is harmless.
    if (c.editor) {
      bus->Fire(AdsInitSuccessEventArgs());
      // The count is now past eight when the next frame call looks at it. The change must still
      // come, and come once.
      EXPECT_EQ(init->currentInitCount, 9u);
    }
    // Taken before the pump, so it is the frame of the entry. In editor mode the login follows on
    // the next frame, even though the count was already full. With a manifest it comes later than
    // that.
    const long entered = engine::time().frameCount;
    Pump(8);
    const long login = FrameOf("procedure: LoginProcedure");
    if (c.editor)
      EXPECT_EQ(login, entered + 1);
    else
      EXPECT_GT(login, entered + 1);
    EXPECT_EQ(
        std::count(reports.begin(), reports.end(), std::to_string(login) + " procedure: LoginProcedure"), 1);
    // Sorted because the order in which the parts report is not being tested, only that each one
    // did.
    Strings startup = Reported("startup");
    std::sort(startup.begin(), startup.end());
    Strings expected = {"AbilityManagerInitSuccessEventArgs", "AdsInitSuccessEventArgs",
                        "ArchiveManagerInitSuccessEventArgs", "EndingManagerInitSuccessEventArgs",
                        "GameSettingInitSuccessEventArgs",    "ProgressManagerInitSuccessEventArgs",
                        "ResourceInitSuccessEventArgs",       "VexmoraManager.OnInitSuccessCallback"};
    // The additional report from the editor case. Placed at index 1 it sits between
    // "AbilityManager..." and the first "Ads..." name, so the expected list stays sorted.
    if (c.editor) expected.insert(expected.begin() + 1, "AdsInitSuccessEventArgs");
    EXPECT_EQ(startup, expected);
    // Left: reports no longer count.
    EXPECT_EQ(init->currentInitCount, 0u);
    bus->Fire(AbilityManagerInitSuccessEventArgs());
    VexmoraManager::Instance()->OnInitSuccessCallback.Invoke();
    EXPECT_EQ(init->currentInitCount, 0u);
  }
}

// --- login and launch ---

TEST_F(FlowTest, OnTheDesktopLoginGoesStraightToTheAgeCheckAndOnToTheMainMenu) {
  // Music and an open form are there so that the entry has something to clean up. Both are gone as
  // soon as ChangeProcedure returns, with no frame stepped.
  StartServices();
  engine::AudioSource* player = AddMusicPlayer();
  ui->OpenUIForm("SettingMenu");
  machine->ChangeProcedure<LoginProcedure>(Owner());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(Shown("SettingMenu"));
  EXPECT_EQ(FrameOf("form: LoginMenu opened"), -1);
  EXPECT_FALSE(store->playing());  // an adult: no play-time tracking
  Pump();
  EXPECT_EQ(Current(), "MainMenuProcedure");
  EXPECT_EQ(Reported("procedure"),
            (Strings{"LoginProcedure", "LaunchProcedure", "ChangeSceneProcedure", "MainMenuProcedure"}));
  // A single "launch" comes first, then the pack of the main menu. "start" is missing because no
  // game was started yet.
  EXPECT_EQ(bus_log.lines, (Strings{"launch", "bundle scenes/mainmenu"}));
}

TEST_F(FlowTest, OnAPhoneACertifiedBracketGoesOnAndMinorsGetPlayTimeTracking) {
  // 18 is the adult bracket and the one case without play-time tracking. 0 is tracked like the two
  // minor brackets.
  for (int bracket : {18, 16, 8, 0}) {
    SCOPED_TRACE(bracket);
    Fresh(true);
    engine::Platform::Get().id = engine::platform_id::kAndroid;
    store->SetAgeBracket(bracket);
    StartServices();
    // The user is already there when the login procedure starts, so the login screen is skipped
    // and the age check begins within the entry itself.
    SignIn("u1", "");
    machine->ChangeProcedure<LoginProcedure>(Owner());
    EXPECT_EQ(store->ageCheckStartups(), 1);  // not certified yet: the check starts
    EXPECT_EQ(Current(), "LoginProcedure");
    Pump(2);  // its answer, 500, runs the step again
    EXPECT_NE(FrameOf("procedure: LaunchProcedure"), -1);
    EXPECT_EQ(store->playing(), bracket != 18);
    EXPECT_EQ(FrameOf("form: LoginMenu opened"), -1);
  }
}

TEST_F(FlowTest, OnAPhoneWithoutAUserLoginWaitsForTheLoginScreen) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  StartServices();
  machine->ChangeProcedure<LoginProcedure>(Owner());
  EXPECT_TRUE(Shown("LoginMenu"));
  // A failed login is passed on to the bus and nothing else happens: the procedure stays where it
  // is and keeps waiting. The success that follows goes on to the age check without another entry.
  Login()->loginFailEvent.Invoke(nullptr);
  Pump(2);
  EXPECT_EQ(Current(), "LoginProcedure");
  SignIn("u2", "");
  Login()->loginSuccessEvent.Invoke(Login()->currentUser.get());
  EXPECT_EQ(bus_log.lines, (Strings{"login-fail -", "login-ok u2"}));
  EXPECT_EQ(store->ageCheckStartups(), 1);
}

TEST_F(FlowTest, AgeCheckCallbackCodes) {
  struct Case {
    int code;
    const char* expect;  // "nothing", "login menu", "check again"
  };
  // 500 runs the step again: a user still without a bracket is checked again.
  const Case cases[] = {{1000, "nothing"},    {1030, "nothing"},     {1095, "nothing"},
                        {1001, "login menu"}, {9002, "check again"}, {500, "check again"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Fresh(true);
    engine::Platform::Get().id = engine::platform_id::kAndroid;
    StartServices();
    machine->ChangeProcedure<LoginProcedure>(Owner());  // nobody signed in: waits for the login screen
    // Entering without a user opened "LoginMenu". It is closed here so that finding it open
    // further down can be put down to the code under test.
    ui->CloseAllUIForm();
    SignIn("u3", "");
    // Through the store's own notice list, as the SDK raises it.
    VexmoraManager::Instance()->GetModule<QVD_AntiAddictionModule>()->AntiAddictionCallbackEvent.Invoke(
        static_cast<AntiAddictionCallbackType>(c.code), MsgExtraParams{});
    const std::string expect = c.expect;
    EXPECT_EQ(Shown("LoginMenu"), expect == "login menu");
    // No check ran on entry, because nobody was signed in then. A count of 1 therefore belongs to
    // the code alone.
    EXPECT_EQ(store->ageCheckStartups(), expect == "check again" ? 1 : 0);
    EXPECT_EQ(Current(), "LoginProcedure");
    if (expect == "login menu") {
      Pump(2);
      EXPECT_EQ(Login()->currentUser, nullptr);  // signed out
    }
  }
  auto* login = ProcedureComponent::GetProcedure<LoginProcedure>();
  try {
    // Called directly instead of through the notice list, so that the exception reaches this test.
    // The parameter name and the refused value are both part of what is checked.
    login->OnAntiAddictionCallback(static_cast<AntiAddictionCallbackType>(42), MsgExtraParams{});
    ADD_FAILURE() << "an unknown code must throw";
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName, "callbackType");
    EXPECT_EQ(e.ActualValue, 42);
  }
}

TEST_F(FlowTest, TheLaunchTagsTheUserAndAsksForTheMainMenuKeepingTheForms) {
  struct Case {
    const char* id;  // "" = nobody signed in
    const char* nickname;
  };
  // A user with a nickname, a user without one, and nobody. In the last two cases an empty name
  // must be reported, and with nobody signed in an empty user id too.
  for (Case c : {Case{"u4", "小明"}, Case{"u5", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.id);
    Fresh(true);
    StartServices();
    if (*c.id) SignIn(c.id, c.nickname);
    auto owner = std::make_shared<ProcedureOwner>();
    // Set beforehand to a value the launch has no reason to write, so that a change to it would be
    // noticed.
    owner->SetData(ChangeSceneProcedure::KeepBackgroundMusicKey, true);
    machine->ChangeProcedure<LaunchProcedure>(owner);
    EXPECT_EQ(owner->GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "MainMenu");
    EXPECT_TRUE(owner->GetData<bool>(ChangeSceneProcedure::KeepUIFormKey));
    EXPECT_TRUE(owner->GetData<bool>(ChangeSceneProcedure::KeepBackgroundMusicKey));  // left as it was
    EXPECT_TRUE(ProcedureComponent::GetProcedure<LaunchProcedure>()->launched);
    EXPECT_EQ(store->reportingUser(), c.id);
    EXPECT_EQ(store->reportingName(), c.nickname);
    EXPECT_EQ(bus_log.lines.front(), "launch");
    // The launch moves on within its own entry, with no frame in between. The keys checked above
    // were therefore already in the owner when the scene change began.
    EXPECT_EQ(Current(), "ChangeSceneProcedure");
  }
}

// --- scene changes ---

TEST_F(FlowTest, FormsAndMusicAreReleasedOneFrameLaterUnlessKept) {
  for (int keep = 0; keep < 4; ++keep) {
    // `keep` holds two bits, forms in the first and music in the second. 0 to 3 give the four
    // combinations: 2, for example, keeps the music and lets the forms go.
    const bool keepForms = keep & 1, keepMusic = keep & 2;
    SCOPED_TRACE(keep);
    Fresh(true);
    StartServices();
    ui->OpenUIForm("SettingMenu");
    AddMusicPlayer();
    machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("Other"), keepForms, keepMusic));
    // Before the Step form and music are still there in all four rounds, so the release cannot
    // have happened inside the change itself.
    EXPECT_TRUE(Shown("SettingMenu"));
    EXPECT_EQ(audio->MusicCount(), 1);
    engine::world().Step();
    EXPECT_EQ(Shown("SettingMenu"), keepForms);
    // Null means the form was released, not just hidden, which Shown alone could not tell.
    EXPECT_EQ(ui->GetUIForm<UIFormBase>("SettingMenu") != nullptr, keepForms);
    EXPECT_EQ(audio->MusicCount(), keepMusic ? 1 : 0);
  }
}

TEST_F(FlowTest, ScenesLoadFromTheirLowerCasePackAndRouteByTheExactName) {
  struct Case {
    const char* scene;
    const char* bundle;  // "" = no pack asked for
    const char* routed;
  };
  // "mainmenu" shows the two rules apart. Its pack path is the same as that of "MainMenu", because
  // paths are put in lower case, but routing compares the name as given, so it leads to play and
  // not to the menu.
  const Case cases[] = {
      {"MainMenu", "bundle scenes/mainmenu", "MainMenuProcedure"},
      {"mainmenu", "bundle scenes/mainmenu", "GameLogicProcedure"},
      {"Pandrel_Text", "bundle scenes/pandrel_text", "GameLogicProcedure"},
      {"GameEntry", "", "LoginProcedure"},
      {"Nowhere", "", "ChangeSceneProcedure"},  // no such pack: the flow stays
      {"", "", "ChangeSceneProcedure"},         // nothing to load
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Fresh(true);
    StartServices();
    // Emptied here so that the first procedure reported below is the scene change under test.
    reports.clear();
    bus_log.lines.clear();
    machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string(c.scene), true));
    EXPECT_EQ(ProcedureComponent::GetProcedure<ChangeSceneProcedure>()->loadSceneName, c.scene);
    Pump();
    const std::string own = "bundle " + ChangeSceneProcedure::BundlePath(c.scene);
    // Only the scene's own pack is counted. From "GameEntry" the flow runs on through the login
    // during the pump and may load the main menu's pack, which has nothing to do with this case.
    EXPECT_EQ(std::count(bus_log.lines.begin(), bus_log.lines.end(), own), *c.bundle ? 1 : 0);
    if (*c.bundle) {
      EXPECT_EQ(own, c.bundle);
    }
    const Strings procedures = Reported("procedure");
    ASSERT_GE(procedures.size(), 1u);
    // Only the first change after the load is the routing's.
    EXPECT_EQ(procedures.size() > 1 ? procedures[1] : procedures[0], c.routed);
  }
}

TEST_F(FlowTest, ASecondVisitFindsThePackLoadedAndLooseContentNeedsNoPack) {
  StartServices();
  // Both visits run in the same world, so the second finds the pack from the first still loaded.
  // It reports no new pack and still ends in play.
  for (int visit = 0; visit < 2; ++visit) {
    bus_log.lines.clear();
    reports.clear();
    machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("Other"), true));
    const long asked = engine::time().frameCount;
    Pump();
    EXPECT_EQ(bus_log.lines, visit == 0 ? Strings{"bundle scenes/other"} : Strings{});
    EXPECT_EQ(Current(), "GameLogicProcedure");
    if (visit == 1) {
      // Even with nothing to load, the routing has to wait for a later frame than the one that
      // asked for the change.
      EXPECT_GT(FrameOf("procedure: GameLogicProcedure"), asked);
    }
  }

  Fresh(false);
  StartServices();
  bus_log.lines.clear();
  machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("Pandrel_Text"), true));
  Pump();
  // The folder source has the scene as a plain file, so no pack event is fired and the change
  // still completes.
  EXPECT_EQ(bus_log.lines, Strings{});
  EXPECT_EQ(Current(), "GameLogicProcedure");
}

// --- main menu ---

TEST_F(FlowTest, TheMainMenuResumesFreezesTheInputAndOpensOneFrameAfterEntry) {
  StartServices();
  // Paused first, so that the time scale and status checked below can only have been restored by
  // the entry.
  GameManager::Instance()->PauseGame();
  machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("MainMenu"), true));
  Pump();
  EXPECT_EQ(Current(), "MainMenuProcedure");
  EXPECT_EQ(engine::world().time.timeScale, 1.0f);
  EXPECT_EQ(GameManager::Instance()->Status, GameStatus::Running);
  ASSERT_NE(InputManager::Instance(), nullptr);
  EXPECT_TRUE(InputManager::Instance()->Disable());
  // The form opens a frame after the procedure is entered. Since the scene change releases forms
  // and music a frame after its own entry, frames are compared here and not just the end state.
  EXPECT_EQ(FrameOf("form: MainMenu opened"), FrameOf("procedure: MainMenuProcedure") + 1);
  EXPECT_TRUE(Shown("MainMenu"));

  // Starting: "MainMenu" closes, the other forms stay, the music goes, the game scene's pack loads.
  ui->OpenUIForm("SettingMenu");
  AddMusicPlayer();
  ProcedureComponent::GetProcedure<MainMenuProcedure>()->StartGame("Pandrel_Text");
  EXPECT_FALSE(Shown("MainMenu"));
  // Taken after StartGame, so it is the owner the scene change is now working with. It carries the
  // scene to load and the two keep flags.
  ProcedureOwnerPtr owner = machine->currentOwner;
  EXPECT_EQ(owner->GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "Pandrel_Text");
  EXPECT_TRUE(owner->GetData<bool>(ChangeSceneProcedure::KeepUIFormKey));
  EXPECT_FALSE(owner->GetData<bool>(ChangeSceneProcedure::KeepBackgroundMusicKey));
  Pump();
  EXPECT_TRUE(Shown("SettingMenu"));
  EXPECT_EQ(audio->MusicCount(), 0);
  EXPECT_EQ(Current(), "GameLogicProcedure");
  // The whole run in order: the menu's pack, the start event fired by StartGame, then the pack of
  // the game scene.
  EXPECT_EQ(bus_log.lines, (Strings{"bundle scenes/mainmenu", "start", "bundle scenes/pandrel_text"}));
}

TEST_F(FlowTest, SigningOutClearsTheReportingUserAndGoesBackThroughTheEntrySceneToLogin) {
  StartServices();
  SignIn("u6", "");
  machine->ChangeProcedure<LaunchProcedure>(Owner());
  Pump();
  ASSERT_EQ(Current(), "MainMenuProcedure");
  EXPECT_EQ(store->reportingUser(), "u6");
  // Emptied so that the first two procedures reported afterwards belong to the sign-out and not to
  // the way into the menu.
  reports.clear();
  // The first effects are there as soon as the event returns: the reporting user is cleared, the
  // menu is closed and the entry scene is asked for. The way back to the login then takes frames.
  Login()->logoutEvent.Invoke(Login()->currentUser.get());
  EXPECT_EQ(store->reportingUser(), "");
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_EQ(machine->currentOwner->GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "GameEntry");
  Pump();
  const Strings procedures = Reported("procedure");
  // At least two, because on the desktop the login does not wait and the flow may have gone on by
  // the end of the pump.
  ASSERT_GE(procedures.size(), 2u);
  EXPECT_EQ(procedures[0], "ChangeSceneProcedure");
  EXPECT_EQ(procedures[1], "LoginProcedure");
  // Left: a later sign-out notice does nothing here.
  machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("Nowhere"), true));
  reports.clear();
  // With "Nowhere" the flow rests in the scene change. A sign-out still heard by the main menu
  // would show up as a new procedure.
  Login()->logoutEvent.Invoke(nullptr);
  EXPECT_EQ(Reported("procedure"), Strings{});
}

// --- play ---

struct PlayTest : FlowTest {
  // These pointers belong to the world SetUp made. The tests on this fixture do not call Fresh,
  // which would leave them pointing into a world that is gone.
  GameLogicProcedure* logic = nullptr;
  NarrativeDataBase* variables = nullptr;
  InventoryItem* item = nullptr;

  void SetUp() override {
    FlowTest::SetUp();
    StartServices();
    logic = ProcedureComponent::GetProcedure<GameLogicProcedure>();
    // The scene's story player, with its variable store.
    RegisterStoryTypes();
    // The story player names "story/Vars", the same asset loaded below. The tests can thus write
    // to the store the game uses and see whether a reset emptied it.
    engine::LoadSceneJson(engine::world(), "Play",
                          engine::Json::parse(R"({"objects":[{"id":1,"name":"Story","components":[)"
                                              R"({"type":"NarrativeManager","dataBase":"story/Vars"}]}]})"),
                          "Play.json");
    variables = engine::Assets::Get().Load<NarrativeDataBase>("story/Vars");
    ASSERT_NE(variables, nullptr);
    item = Own(std::make_unique<InventoryItem>());
    item->name = "key";
    ASSERT_NE(InputManager::Instance(), nullptr);
  }
  // Leaves two marks, a story variable and two items in the inventory. A reset wipes both, so they
  // tell whether one took place.
  void Fill() {
    variables->SetData("seen", true);
    InventoryManager::Instance()->InitItem(item, 2);
  }
  void Play() {
    machine->ChangeProcedure<GameLogicProcedure>(Owner(std::string("Pandrel_Text"), true));
    // Emptied after the entry, so a test sees just what was fired once play had begun.
    bus_log.lines.clear();
  }
  std::shared_ptr<Ending> MakeEnding(const char* name, bool gameOver) {
    auto e = std::make_shared<Ending>();
    e->endingName = name;
    // The display name is what the notice shows, while the plain name goes into the log and the
    // save. For "Win" the two are "结局Win" and "Win".
    e->displayName = std::string("结局") + name;
    e->isGameOverEnding = gameOver;
    return e;
  }
};

TEST_F(PlayTest, EntryResetsTheGameUnlessASlotWasOpened) {
  // An opened slot brings its own state, so the entry must keep what is there. Otherwise it starts
  // from nothing. The flag is used up by the entry: it is false afterwards in both rounds, so the
  // next entry resets again.
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    Fill();
    ProgressManager::Instance()->ProgressOpened = opened;
    // Paused before the entry, so the running flag, time scale and status below prove that
    // entering play resumes the game.
    GameManager::Instance()->PauseGame();
    Play();
    EXPECT_EQ(variables->HasValue("seen"), opened);
    if (!opened) {
      EXPECT_EQ(InventoryManager::Instance()->Package().Count(), 0);
    }
    EXPECT_FALSE(ProgressManager::Instance()->ProgressOpened);
    EXPECT_TRUE(logic->IsLogicRunning());
    EXPECT_EQ(engine::world().time.timeScale, 1.0f);
    EXPECT_EQ(logic->status, GameStatus::Running);
  }
}

TEST_F(PlayTest, ManagerCallbacksReachTheBusOnlyDuringPlay) {
  engine::Sprite* a = engine::Sprite::Create(nullptr, glm::vec4(0), glm::vec2(0.5f));
  engine::Sprite* b = engine::Sprite::Create(nullptr, glm::vec4(0), glm::vec2(0.5f));
  a->name = "A";
  b->name = "B";
  auto ending = MakeEnding("E", true);
  auto archive = std::make_shared<Archive>();
  archive->archiveName = "Ar";
  using V = engine::Value;
  auto sprite = [](engine::Sprite* s) { return V(engine::Ref<engine::Entity>(s)); };
  struct Row {
    const char* what;
    std::function<void()> raise;
    Strings expect;
  };
  InventoryManager* inventory = InventoryManager::Instance();
  auto stack = ItemStack::Create(item, 3);
  EndingManager* endings = EndingManager::Instance();
  // Each row raises one manager callback and lists what has to reach the bus. Empty input mostly
  // fires nothing, with exceptions: a success without an ending still freezes the input, a
  // completed ending without a value is passed on, and a message that is not text arrives as an
  // empty one. The last row undoes the freeze from the success row, so it has to stay behind it.
  const std::vector<Row> rows = {
      {"game over", [&] { endings->OnGameOver.Invoke(ending.get()); }, {"story-ending E"}},
      {"game over, nothing", [&] { endings->OnGameOver.Invoke(nullptr); }, {}},
      {"succeed, nothing", [&] { endings->OnGameSucceed.Invoke(nullptr); }, {"input 1"}},
      {"ending completed, nothing",
       [&] { endings->OnGameEndingCompleted.Invoke(nullptr); },
       {"ending-completed -"}},
      {"archive, nothing", [&] { ArchiveManager::Instance()->OnArchiveCompleted.Invoke(nullptr); }, {}},
      {"archive",
       [&] { ArchiveManager::Instance()->OnArchiveCompleted.Invoke(archive.get()); },
       {"archive Ar", "notify (达成成就)\n -"}},
      {"message text", [&] { MessageSystem::OnMessagePushed().Invoke(V(std::string("hi"))); }, {"pushed hi"}},
      {"message not text", [&] { MessageSystem::OnMessagePushed().Invoke(V(5)); }, {"pushed "}},
      {"message nothing", [&] { MessageSystem::OnMessagePushed().Invoke(V()); }, {}},
      {"popped", [&] { MessageSystem::OnMessagePoped().Invoke(V(std::string("yo"))); }, {"poped yo"}},
      {"notify",
       [&] {
         // Two sprites, a text and an empty value in one call. The notice takes the text "x" and,
         // of the sprites, the later one, B.
         MessageSystem::OnNotifyPushed().Invoke({sprite(a), V(std::string("x")), V(), sprite(b)});
       },
       {"notify x B"}},
      {"notify empty", [&] { MessageSystem::OnNotifyPushed().Invoke({}); }, {"notify  -"}},
      {"item add", [&] { inventory->ONItemAdd().Invoke(stack); }, {"item-add 3"}},
      {"item reduce", [&] { inventory->ONItemReduce().Invoke(stack); }, {"item-reduce 3"}},
      {"item use", [&] { inventory->ONItemUse().Invoke(stack); }, {"item-use 3"}},
      {"item nothing", [&] { inventory->ONItemUse().Invoke(nullptr); }, {}},
      {"unfreeze", [&] { InputManager::Instance()->Disable(false); }, {"input 0"}},
  };
  Play();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    bus_log.lines.clear();
    r.raise();
    Pump(3);  // the input hub switches after the frame's end and a physics step
    EXPECT_EQ(bus_log.lines, r.expect);
  }
  // Left for the main menu: nothing is bridged any more.
  logic->BackToMainMenu();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("after leaving: ") + r.what);
    bus_log.lines.clear();
    r.raise();
    Pump(3);
    Strings bridged;
    // Going back to the menu loads its pack while the rows run, so lines starting with "bundle"
    // are dropped before comparing.
    for (auto& l : bus_log.lines)
      if (l.rfind("bundle", 0) != 0) bridged.push_back(l);
    EXPECT_EQ(bridged, Strings{});
  }
}

TEST_F(PlayTest, EndingsCountSaveAndOpenTheirScreen) {
  Play();
  engine::AudioSource* player = AddMusicPlayer();
  // Completing an ending does most of its work within this call: the music stops and the three
  // events are fired in this order. The freeze of the input follows some frames later, which is
  // why it is checked after the pump.
  EndingManager::Instance()->CompleteEnding(MakeEnding("Win", false));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(bus_log.lines,
            (Strings{"ending-completed Win", "story-ending Win", "notify (达成成功结局)\n结局Win -"}));
  Pump(3);
  EXPECT_TRUE(InputManager::Instance()->Disable());  // asked for by the success callback
  EXPECT_EQ(bus_log.lines.back(), "input 1");
  // The played count covers both kinds of ending, the success count just the good one. After "Win"
  // both are 1; after "Lose" they are 2 and 1.
  EXPECT_EQ(save->Load<int>(Keys::GamePlayedCountKey), 1);
  EXPECT_EQ(save->Load<int>(Keys::GameSuccessCountKey), 1);
  auto stored = save->Load<std::vector<Ending>>(Keys::GameEndingsKey);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].endingName, "Win");
  EXPECT_TRUE(Shown("EndingMenu"));
  EXPECT_FALSE(Shown("GameOverMenu"));

  bus_log.lines.clear();
  EndingManager::Instance()->CompleteEnding(MakeEnding("Lose", true));
  EXPECT_EQ(bus_log.lines, (Strings{"ending-completed Lose", "story-ending Lose"}));  // no notice
  EXPECT_EQ(save->Load<int>(Keys::GamePlayedCountKey), 2);
  EXPECT_EQ(save->Load<int>(Keys::GameSuccessCountKey), 1);
  // Still one entry: a game-over ending is counted as played but not added to the saved list.
  EXPECT_EQ(save->Load<std::vector<Ending>>(Keys::GameEndingsKey).size(), 1u);
  EXPECT_TRUE(Shown("GameOverMenu"));
}

TEST_F(PlayTest, AchievementsAndAdvertsAreSaved) {
  Play();
  auto archive = std::make_shared<Archive>();
  archive->archiveName = "First";
  archive->displayName = "初次";
  // The achievement is on the bus and in the save by the time this returns, with no frame stepped
  // in between.
  ArchiveManager::Instance()->CompleteArchive(archive);
  EXPECT_EQ(bus_log.lines, (Strings{"archive First", "notify (达成成就)\n初次 -"}));
  auto stored = save->Load<std::vector<Archive>>(Keys::GameArchivesKey);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].archiveName, "First");
  // The key does not exist until the first advert has been shown, so the count starts from a
  // missing value. Two adverts then make it 2.
  EXPECT_FALSE(save->HasKey(Keys::WatchAdsCountKey));
  bus->Fire(ShowAdSuccessEventArgs());
  bus->Fire(ShowAdSuccessEventArgs());
  EXPECT_EQ(save->Load<int>(Keys::WatchAdsCountKey), 2);
}

TEST_F(PlayTest, PauseAndResumeEventsOpenAndCloseThePauseMenu) {
  Play();
  // The pause menu is opened by the event PauseGame fires, so it is up without a Step. ResumeGame
  // closes it in the same way.
  logic->PauseGame();
  EXPECT_TRUE(Shown("PauseMenu"));
  logic->ResumeGame();
  EXPECT_FALSE(Shown("PauseMenu"));
  bus->Fire(GameReloadedEventArgs());  // empties the inventory
  Fill();
  bus->Fire(GameReloadedEventArgs());
  EXPECT_EQ(InventoryManager::Instance()->Package().Count(), 0);
}

TEST_F(PlayTest, ReloadingResetsAndLoadsTheSavedSceneOrTheDefault) {
  struct Case {
    std::optional<std::string> saved;
    const char* loaded;
  };
  // A saved name made up of white space counts as none, and that includes the wide space U+3000.
  // The case without a saved name has to come first, because the rounds share one save folder and
  // the key stays once it is written.
  for (const Case& c : {Case{std::nullopt, "Pandrel_Text"}, Case{std::string("  "), "Pandrel_Text"},
                        Case{std::string("\u3000"), "Pandrel_Text"}, Case{std::string("Other"), "Other"}}) {
    SCOPED_TRACE(c.loaded);
    if (c.saved) save->Save(Keys::GameSceneKey, *c.saved);
    Play();
    // The owner play was entered with. Reloading must write the next scene into this same object
    // and not into a new one.
    ProcedureOwnerPtr owner = logic->owner;
    Fill();
    logic->ReloadGameScene();
    EXPECT_FALSE(variables->HasValue("seen"));
    EXPECT_EQ(InventoryManager::Instance()->Package().Count(), 0);
    EXPECT_EQ(bus_log.lines.front(), "reloaded");
    EXPECT_EQ(machine->currentOwner, owner);  // the kept owner, with its other values
    EXPECT_EQ(owner->GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), c.loaded);
    EXPECT_TRUE(owner->GetData<bool>(ChangeSceneProcedure::KeepUIFormKey));
    EXPECT_EQ(Current(), "ChangeSceneProcedure");
  }
  logic->ResetDefaultGameScene();
  // The last round left "Other" in the save, so finding the default shows that the call really
  // wrote it.
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Pandrel_Text");
}

TEST_F(PlayTest, LeavingPlayStopsTheMusicAndUnfreezesTheInput) {
  Play();
  // The freeze takes effect some frames after it is asked for. Without the pump the check below
  // would still find the input free, and the test would prove nothing.
  InputManager::Instance()->Disable(true);
  Pump(3);
  ASSERT_TRUE(InputManager::Instance()->Disable());
  // "Nowhere" keeps the flow in the scene change, so no later procedure can be the one that
  // releases the input.
  machine->ChangeProcedure<ChangeSceneProcedure>(Owner(std::string("Nowhere"), true));
  Pump(3);
  EXPECT_FALSE(InputManager::Instance()->Disable());

  Play();
  engine::AudioSource* player = AddMusicPlayer();
  logic->BackToMainMenu();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(machine->currentOwner->GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "MainMenu");
  EXPECT_EQ(Current(), "ChangeSceneProcedure");

  Play();
  logic->CrashGame();
  // Play emptied the log just before, so a crash fires this one event and no other that the log
  // listens to. The form is opened within the same call.
  EXPECT_EQ(bus_log.lines, Strings{"crash"});
  EXPECT_TRUE(Shown("GameCrashMenu"));
}

// --- the scene-event facade ---

TEST_F(PlayTest, TheFacadesProcedureOperationsActOnlyInPlay) {
  // The same calls are made in the main menu first and then in play. Outside play they must
  // neither throw nor have an effect.
  for (bool inPlay : {false, true}) {
    SCOPED_TRACE(inPlay ? "in play" : "in the main menu");
    if (inPlay)
      Play();
    else
      machine->ChangeProcedure<MainMenuProcedure>(Owner());
    engine::world().Step();
    bus_log.lines.clear();
    // Removed so that its presence after ResetDefaultGameScene shows whether that call wrote it.
    save->DeleteKey(Keys::GameSceneKey);
    GameUtility utility;
    EXPECT_NO_THROW(utility.CrashGame());
    EXPECT_EQ(bus_log.lines, inPlay ? Strings{"crash"} : Strings{});
    EXPECT_EQ(Shown("GameCrashMenu"), inPlay);
    EXPECT_NO_THROW(utility.ResetDefaultGameScene());
    EXPECT_EQ(save->HasKey(Keys::GameSceneKey), inPlay);
    // Comes last of the three, because in play it leaves the procedure and the calls before it
    // would then find nothing to act on.
    EXPECT_NO_THROW(utility.ReloadGameScene());
    EXPECT_EQ(Current(), inPlay ? "ChangeSceneProcedure" : "MainMenuProcedure");
    if (inPlay) {
      EXPECT_EQ(bus_log.lines.back(), "reloaded");
    }
    ui->CloseAllUIForm();
  }
}

TEST_F(FlowTest, TheFacadesSceneChangeReleasesFormsAndMusicAndTheSavingOneStoresTheSceneFirst) {
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "ChangeAndSaveGameScene" : "ChangeScene");
    Fresh(true);
    StartServices();
    ui->OpenUIForm("SettingMenu");
    AddMusicPlayer();
    // Whether the scene was stored by the time the scene change begins.
    std::optional<bool> storedAtChange;
    // Stands in for the fixture's sink during one call and notes, at the first report of the scene
    // change, whether the scene is already stored. A check after the call could not tell which
    // came first.
    engine::ReportSink outer = engine::SetReportSink([&](std::string_view kind, std::string_view detail) {
      if (kind == "procedure" && detail == "ChangeSceneProcedure" && !storedAtChange)
        storedAtChange = save->HasKey(Keys::GameSceneKey);
    });
    GameUtility utility;
    if (saving)
      utility.ChangeAndSaveGameScene("Other");
    else
      utility.ChangeScene("Other");
    // Put back at once: the lambda refers to variables of this round, and FrameOf and Reported
    // need the fixture's own sink.
    engine::SetReportSink(outer);
    ASSERT_EQ(Current(), "ChangeSceneProcedure");
    // The optional would still be empty if no change had been reported, and that would fail here
    // in both rounds.
    EXPECT_EQ(storedAtChange, std::optional<bool>(saving));
    EXPECT_EQ(ProcedureComponent::GetProcedure<ChangeSceneProcedure>()->loadSceneName, "Other");
    // A new owner holding the name alone: nothing is kept.
    EXPECT_EQ(machine->currentOwner->ownerDataDic.size(), 1u);
    engine::world().Step();
    EXPECT_FALSE(Shown("SettingMenu"));
    EXPECT_EQ(ui->GetUIForm<UIFormBase>("SettingMenu"), nullptr);
    EXPECT_EQ(audio->MusicCount(), 0);
    if (saving) {
      EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Other");
    }
    Pump();
    EXPECT_EQ(Current(), "GameLogicProcedure");
  }
}

}  // namespace
