// The mission panel: lines for current missions and the player messages of additions, completions and
// invalidations, as a scene file sets it up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "interface/missionui/MissionUIForm.h"
#include "interface/missionui/Register.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionConfig.h"
#include "state/mission/MissionManager.h"
#include "state/mission/Register.h"

namespace {

using Lines = std::vector<std::string>;

using MissionPanelSource = engine::MemorySource;  // test content held in memory

// A condition whose answer is simply the `open` flag. It is a registered type so that the JSON
// entries `g/done` and `g/lost` can name it, and a test flips it through `gate()` while the
// mission's own condition fields refer to the same two paths.
class PanelGate final : public ConditionConfig {
  ENGINE_TYPE(PanelGate, ConditionConfig)
 public:
  bool open = false;
  bool Result() override { return open; }
};

struct MissionPanelTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<MissionPanelSource> source = std::make_shared<MissionPanelSource>();
  MissionUIForm* panel = nullptr;
  MissionManager* manager = nullptr;
  engine::Object* lines = nullptr;

  // Types are registered before any content is loaded, because the JSON refers to them by their
  // type name. The texts can be put in after `SetSource` because the fixture and the asset system
  // share the one source object.
  MissionPanelTest() {
    engine::RegisterEngineTypes();
    RegisterConditionTypes();
    RegisterMissionTypes();
    RegisterMissionUITypes();
    engine::Types::Register<PanelGate>();
    engine::Assets::Get().SetSource(source);
    Put("t/line", R"({"type":"Template","object":{"id":1,"name":"Line","components":[
        {"type":"Text"},{"type":"MissionDisplayUI","missionText":{"object":1,"component":"Text"}}]}})");
    Put("g/done", R"({"type":"PanelGate"})");
    Put("g/lost", R"({"type":"PanelGate"})");
    Put("m/key", R"({"type":"MissionConfig","missionTitle":"寻找钥匙","missionIntro":"找到地下室的钥匙",
        "completeIntro":"你找到了钥匙","invalidIntro":"钥匙没用了","compeleteCondition":"g/done","invalidCondition":"g/lost"})");
  }
  // Adds the `.json` ending itself, so a path is given here exactly as `Load` and the references
  // inside the JSON write it: `m/key` is stored as `m/key.json`.
  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  // The panel comes before the manager in the file, so the panel's creation must still find the scene's
  // manager.
  void Scene(
      const std::string& panelFields = R"(,"rootTrans":{"object":2},"missionDisplayUIPrefab":"t/line")") {
    // `panelFields` is spliced in directly after the type string, so it must either start with a
    // comma or be empty. An empty string gives `{"type":"MissionUIForm"}`, a panel with neither a
    // parent nor a template for its lines.
    engine::Json scene = engine::Json::parse(R"({"objects":[
        {"id":1,"name":"Panel","components":[{"type":"MissionUIForm")" +
                                             panelFields + R"(}],
         "children":[{"id":2,"name":"Lines"}]},
        {"id":3,"name":"Missions","components":[{"type":"MissionManager"}]}]})");
    engine::LoadSceneJson(world, "Game", scene, "scenes/Game.json");
    // The three pointers stay null until `Scene()` has run, so a test calls it before anything
    // that uses them.
    panel = world.FindFirst<MissionUIForm>();
    manager = world.FindFirst<MissionManager>();
    lines = world.FindObject("Panel/Lines");
  }
  MissionConfig* key() { return engine::Assets::Get().Load<MissionConfig>("m/key"); }
  PanelGate* gate(const char* path) { return engine::Assets::Get().Load<PanelGate>(path); }
  // Copies the text entries and leaves the queue as it is, so a later call returns the earlier
  // messages again. A test that wants a fresh start clears the queue itself. Entries of other
  // kinds are skipped.
  Lines Messages() {
    Lines out;
    for (auto& m : MessageSystem::MsgQueue())
      if (auto* s = std::get_if<std::string>(&m)) out.push_back(*s);
    return out;
  }
  std::string LineText(size_t index) {
    auto* line = panel->DisplayUis().at(index).get();
    return line && line->missionText ? line->missionText->text() : "(none)";
  }
  // Takes an absolute frame number, not a number of steps: `StepTo(20)` after `StepTo(10)` runs
  // ten frames, and a frame already reached runs none.
  void StepTo(int frame) {
    while (world.time.frameCount < frame) world.Step();
  }
};

// The expected messages repeat the title and texts of `m/key`, so a change there must be made here
// too. Message headings are sized 120%, while the panel's own line uses 150%.
const char* kAdded = "<b><size=120%>新任务</size></b>\n寻找钥匙\n找到地下室的钥匙";
const char* kDone = "<b><size=120%>任务:寻找钥匙</size></b>\n<size=110%>完成</size>\n你找到了钥匙";
const char* kLost = "<b><size=120%>任务:寻找钥匙</size></b>\n<size=110%>失效</size>\n钥匙没用了";

TEST_F(MissionPanelTest, AddedThenCompletedOnTheNextTenthFrameWithBothMessages) {
  Scene();
  ASSERT_TRUE(panel && manager && lines);
  // The panel is created first, and looking for the manager at that moment must not leave a second
  // one in the world.
  EXPECT_EQ(world.FindAll<MissionManager>().size(), 1u);
  StepTo(2);
  key()->AddThisMission();
  EXPECT_EQ(Messages(), Lines{kAdded});
  ASSERT_EQ(panel->DisplayUis().size(), 1u);
  EXPECT_EQ(LineText(0), "<b><size=150%>寻找钥匙</size></b>\n找到地下室的钥匙");
  EXPECT_EQ(lines->transform().childCount(), 1);
  // The condition holds from frame 2 on, yet nothing may happen up to frame 9. The single step to
  // frame 10 then completes the mission.
  gate("g/done")->open = true;
  StepTo(9);
  EXPECT_EQ(Messages(), Lines{kAdded});
  world.Step();
  EXPECT_EQ(Messages(), (Lines{kAdded, kDone}));
  EXPECT_TRUE(panel->DisplayUis().empty());
  // The line's object has to be gone from the scene, not just its entry in the panel's list.
  EXPECT_EQ(world.FindObject("Panel/Lines/Line(Clone)"), nullptr);
}

TEST_F(MissionPanelTest, InvalidationRemovesTheLineAndSaysSoButNotForACompletedMission) {
  Scene();
  key()->AddThisMission();
  gate("g/lost")->open = true;
  StepTo(10);
  EXPECT_EQ(Messages(), (Lines{kAdded, kLost}));
  EXPECT_TRUE(panel->DisplayUis().empty());
  // Both conditions at once: completed, the invalid event runs, but no invalidation message.
  MessageSystem::MsgQueue().clear();
  // The mission that was just invalidated can be added again. `g/lost` is still open from before,
  // so opening `g/done` makes both conditions true for the check at frame 20.
  key()->AddThisMission();
  gate("g/done")->open = true;
  StepTo(20);
  EXPECT_EQ(Messages(), (Lines{kAdded, kDone}));
  // One and not two: the first round ended by invalidation and does not count as a completion.
  EXPECT_EQ(manager->CompleteMissionCount(), 1);
}

TEST_F(MissionPanelTest, ARestoredMissionGetsALineButNoMessageAndLinesAreNotDoubled) {
  Scene();
  manager->InitCurrentMission(key());
  // The panel already has a line for this mission from the call before, so being handed the same
  // mission again must leave it at one line.
  panel->UpdateAllMission({key()});
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(panel->DisplayUis().size(), 1u);
}

TEST_F(MissionPanelTest, WithoutTemplateOrParentNoLinesButTheMessagesStillGo) {
  // With no fields, the panel has nowhere to put a line and nothing to build it from. The message
  // must not depend on a line having been made.
  Scene("");
  key()->AddThisMission();
  EXPECT_TRUE(panel->DisplayUis().empty());
  EXPECT_EQ(Messages(), Lines{kAdded});
}

}  // namespace
