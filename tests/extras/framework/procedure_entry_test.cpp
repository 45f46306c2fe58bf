// The framework tree of the entry scene: the first load starts the flow, a second copy stays inert.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/input/cursor.h"
#include "engine/input/mouse.h"
#include "extras/Register.h"
#include "flow/procedure_test_util.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/cursor/CursorComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/ui/UIComponent.h"

namespace {

// The entry scene's framework tree, as content/scenes/GameEntry.json holds it.
constexpr const char* kEntryScene = R"({
  "objects": [
    {
      "id": 1,
      "name": "GameFramework",
      "components": [
        { "type": "GameManager", "targetFrameRate": 60 }
      ],
      "children": [
        { "id": 2, "name": "Event", "components": [ { "type": "EventComponent" } ] },
        { "id": 3, "name": "UI", "components": [ { "type": "UIComponent", "currentPoolConfig": "ui/UIPoolConfig" } ] },
        { "id": 4, "name": "Procedure", "components": [ { "type": "ProcedureComponent", "lunchIndex": 6 } ] },
        { "id": 5, "name": "Audio", "components": [ { "type": "AudioSource" }, { "type": "AudioComponent" } ] },
        { "id": 6, "name": "Cursor", "components": [
          { "type": "CursorComponent", "defaultCursorIcon": "ui/cursors/Default", "downCursorIcon": "ui/cursors/Down" } ] }
      ]
    }
  ]
})";

// The same components without the application object, so each one's own creation step meets its duplicate.
constexpr const char* kBareFramework = R"({
  "objects": [
    {
      "name": "Framework",
      "children": [
        { "name": "Event", "components": [ { "type": "EventComponent" } ] },
        { "name": "UI", "components": [ { "type": "UIComponent", "currentPoolConfig": "ui/UIPoolConfig" } ] },
        { "name": "Procedure", "components": [ { "type": "ProcedureComponent", "lunchIndex": 6 } ] },
        { "name": "Audio", "components": [ { "type": "AudioComponent" } ] },
        { "name": "Cursor", "components": [
          { "type": "CursorComponent", "defaultCursorIcon": "ui/cursors/Default", "downCursorIcon": "ui/cursors/Down" } ] }
      ]
    }
  ]
})";

// The test parameter is the scene JSON itself, so one test body runs against both layouts, each
// time with a new world. Types, procedure classes and the asset source are set up before Load,
// which parses the parameter again on each call and so can bring a second copy of the same tree
// into the same world.
struct EntrySceneTest : ::testing::TestWithParam<const char*> {
  engine::World world;
  void SetUp() override {
    RegisterGameTypes();  // the form table holds the game's own forms
    test_util::PushProcedureClasses();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  }
  engine::Scene& Load(const char* name) {
    return engine::LoadSceneJson(world, name, engine::Json::parse(GetParam()), std::string(name) + ".json");
  }
};

TEST_P(EntrySceneTest, FirstLoadStartsTheFlowAndASecondLoadChangesNothing) {
  // Created before the first load so that the launch line is caught.
  test_util::Reports reports;
  // The procedure lines only: the splash goes on to open its own screens.
  auto procedures = [&reports] {
    // The lambda filters again on each call, so it shows the lines gathered up to that moment.
    std::vector<std::string> out;
    for (const std::string& l : reports.lines)
      if (l.rfind("procedure: ", 0) == 0) out.push_back(l);
    return out;
  };
  Load("GameEntry");
  world.Step();
  EXPECT_EQ(procedures(), (std::vector<std::string>{"procedure: SplashProcedure"}));
  ProcedureComponent* machine = GameEntry::Procedure();
  UIComponent* ui = GameEntry::UI();
  AudioComponent* audio = GameEntry::Audio();
  ASSERT_TRUE(machine && ui && audio);
  // The components must sit in the world's kept scene and not in the one that was loaded.
  for (engine::Component* c : std::initializer_list<engine::Component*>{machine, ui, audio})
    EXPECT_EQ(c->object().scene(), &world.keptScene());
  // Raw addresses are noted in order, so the later comparison detects replaced, added or reordered
  // entries, not just a changed size.
  std::vector<ProcedureBase*> pool;
  for (auto& p : ProcedureComponent::procedurePool()) pool.push_back(p.get());
  ProcedureBase* current = machine->CurrentProcedure();

  // Opened only now, so the check at the end covers the second load and what follows it, not the
  // first.
  engine::LogCapture logs;
  engine::Scene& again = Load("GameEntry");
  // Several frames give a duplicate time to start a procedure or be removed before the counts are
  // taken.
  world.StepFrames(3);
  EXPECT_EQ(world.FindAll<ProcedureComponent>().size(), 1u);
  EXPECT_EQ(world.FindAll<UIComponent>().size(), 1u);
  EXPECT_EQ(world.FindAll<AudioComponent>().size(), 1u);
  EXPECT_EQ(world.FindAll<CursorComponent>().size(), 1u);
  EXPECT_EQ(world.FindAll<EventComponent>().size(), 1u);
  // Either outcome passes for a root of the second copy: it has lost its children, or it is no
  // longer alive.
  for (auto& root : again.roots()) EXPECT_TRUE(root->children().empty() || !root->alive());
  std::vector<ProcedureBase*> poolAfter;
  for (auto& p : ProcedureComponent::procedurePool()) poolAfter.push_back(p.get());
  EXPECT_EQ(poolAfter, pool);  // not rebuilt
  EXPECT_EQ(machine->CurrentProcedure(), current);
  // The report lines have not been cleared since the first load, so the single entry is still the
  // first launch.
  EXPECT_EQ(procedures().size(), 1u);  // no second launch

  // One set of form handlers: one open event, one report.
  reports.lines.clear();
  // The list was just emptied and is compared whole, so a second set of handlers would show up as
  // an extra line.
  EXPECT_TRUE(ui->OpenUIForm("MainMenu"));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"form: MainMenu opened"}));
  // One cursor swapper.
  const int changes = engine::Cursor::Get().changes();
  // The change counter is cumulative, hence the difference from a value read just before the
  // press. One swapper adds 1 in the step; a second one reacting too would add more.
  engine::Mouse::Get().SetPrimary(true);
  world.Step();
  EXPECT_EQ(engine::Cursor::Get().changes(), changes + 1);
  EXPECT_EQ(engine::Cursor::Get().image()->path(), "ui/cursors/Down");
  // The text says that several singletons should not exist; the second copy has to give way
  // without logging it.
  EXPECT_FALSE(logs.Contains("不应该存在多个单例！"));
}

// Both layouts must meet identical expectations, whether or not the root carries a GameManager.
INSTANTIATE_TEST_SUITE_P(Layouts, EntrySceneTest, ::testing::Values(kEntryScene, kBareFramework));

}  // namespace
