// The entry scene's form table, with the game's own forms.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/report_lines.h"
#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "extras/Register.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPoolConfig.h"

namespace {

// Opens the UI component's forms through a table loaded from the content folder, then repeats the
// attempt with a table path that does not load. The fixture gives each test its own world and,
// before the test body runs, registers the game types and sets the asset source. Both tests rely
// on that order, since the table and the scene JSON are resolved through them.
struct ContentTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    RegisterGameTypes();  // the table's forms are the game's own
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  }
};

TEST_F(ContentTest, TheFormTableOpensEveryFormKey) {
  using K = Constant::UIConstant;
  const std::vector<std::string> keys = {
      K::MainMenuKey,
      K::PauseMenuKey,
      K::WallMenuKey,
      K::UnlockMenuKey,
      K::SettingMenuKey,
      K::AboutMenuKey,
      K::DeveloperMenuKey,
      K::LaunchMenuKey,
      K::GuidMenuKey,
      K::GameOverMenuKey,
      K::EndingMenuKey,
      K::StorySelectorMenuKey,
      K::ProgressMenuKey,
      K::ProgressKeepMenuKey,
      K::LoginMenuKey,
      K::UserMenuKey,
      K::OverlayKey,
      K::GameCrashMenuKey,
      K::EasterEggs_FlashBackingMenuKey,
      K::ErrorMenuKey,
  };
  // The set drops repeats, so a key listed twice would give 19 here and stop the test before the
  // size comparison below could mislead.
  ASSERT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 20u);
  world.CreateObject("Event")->AddComponent<EventComponent>();
  UIComponent* ui = world.CreateObject("UI")->AddComponent<UIComponent>();
  UIPoolConfig* table = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
  ASSERT_NE(table, nullptr);
  ui->LoadUIPoolConfig(table);
  // With the loop opening each key, equal sizes also rule out a table entry that this list lacks.
  EXPECT_EQ(ui->ConfigPool.size(), keys.size());
  test_reports::ReportLines reports;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(ui->OpenUIForm(key));
    UIFormBase* form = ui->GetUIForm<UIFormBase>(key);
    // Fatal, because the lines below dereference the form.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->uiFormName, key);
    EXPECT_TRUE(ui->CloseUIForm(key));
    // The pointer is used after the close: closing deactivates the form's object and does not
    // destroy it.
    EXPECT_FALSE(form->object().activeSelf());
  }
  // One open and one close line per form (a form may report more of its own, such as a video).
  size_t formLines = 0;
  // rfind from position 0 matches only at the start of a line, and the bool adds 0 or 1. Twenty
  // keys must give 40.
  for (const std::string& line : reports.lines) formLines += line.rfind("form: ", 0) == 0;
  EXPECT_EQ(formLines, 2 * keys.size());
}

TEST_F(ContentTest, AMissingFormTableLeavesTheSceneLoadedAndTheFormsClosed) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Framework", "children": [
      {"name": "Event", "components": [{"type": "EventComponent"}]},
      {"name": "UI", "components": [{"type": "UIComponent", "currentPoolConfig": "ui/NoSuchTable"}]}]}]})");
  // Capturing starts before the load, because the missing table is logged while the scene is being
  // built.
  engine::LogCapture logs;
  engine::LoadSceneJson(world, "Entry", scene, "Entry.json");
  UIComponent* ui = GameEntry::UI();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->currentPoolConfig, nullptr);
  EXPECT_EQ(logs.Count("ui/NoSuchTable"), 1);
  EXPECT_FALSE(ui->OpenUIForm(Constant::UIConstant::MainMenuKey));
}

}  // namespace
