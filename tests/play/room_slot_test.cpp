// Save slots in the room, on the game binary and the shipped room: a slot kept there after taking the
// key brings a later launch back into the room with the items, statistics and missions it held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/constant/Constant.h"
#include "framework/progress/Progress.h"
#include "framework/save/JsonUtil.h"
#include "framework/setting/GameSetting.h"
#include "play_folder.h"
#include "room_run.h"

// Failure messages show a slot as its stored text.
static void PrintTo(const Progress& p, std::ostream* os) { *os << JsonUtil::ToJson(p); }

namespace {

using Keys = Constant::SaveDataConstant;

const std::string kTakeTheKey =
    "wait 10\n"
    "aim Drawer\nhold W 75\nwait 10\naim Drawer\nwait 5\n"
    "click\nwait 40\n"  // the drawer slides out
    "aim Key\nwait 3\npick\nwait 30\n";

std::string KeepFirstSlot(const std::string& name) {
  return "tap ProgressKeepButton\ntap ProgressSlot0\ntype " + name + "\ntap KeepButton\nwait 60\n";
}

// From the main menu, the story's load screen opens the first slot.
const std::string kLoadFirstSlot =
    "wait 400\ntap StartGameButton\nwait 300\ntap ProgressLoadButton\ntap ProgressSlot0\nwait 200\n"
    "tap MessagePanel\n";

struct RoomSlot : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
    GameSetting setting;
    setting.enableAutoPlayStory = false;
    SaveStore store(save());
    store.save->Save(Keys::GameSettingKey, setting);
    store.save->Save("SampleStoryFinished", true);  // the hidden door into the room is offered
  }
  std::vector<Progress> Slots() const {
    return SaveStore(save()).save->Load<std::vector<Progress>>(Keys::ProgressKey);
  }
  static int Value(const Progress& slot, const std::string& name) {
    for (const CharacteristicData& c : slot.characteristicDataList)
      if (c.name == name) return c.intvalue;
    ADD_FAILURE() << "no statistic " << name;
    return -1;
  }
};

// Kept through the room's own control bar, the slot brings a later launch back into the room.
TEST_F(RoomSlot, ASlotKeptInTheRoomBringsALaterLaunchBackToTheRoomWithWhatItHeld) {
  GameRun first = Launch("--frames 3000", kFromTheStoryIntoTheRoom + "wait 200\n" + kTakeTheKey +
                                              KeepFirstSlot("书房") + "quit\n");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(InOrder(
      first.out, {"scene: SampleRoom", "procedure: GameLogicProcedure", "pick: Key",
                  "form: ProgressKeepMenu opened", "message: 进度保存成功\n<color=red><b>书房</b></color>"}))
      << first.out;
  std::vector<Progress> kept = Slots();
  ASSERT_EQ(kept.size(), 1u);
  const Progress inTheRoom = kept[0];
  EXPECT_EQ(inTheRoom.sceneName, "SampleRoom");
  EXPECT_EQ(inTheRoom.graphId, 0) << "the room plays no story";
  EXPECT_EQ(inTheRoom.itemStackDataList, (std::vector<ItemStackData>{{"门钥匙", 1}}));
  EXPECT_EQ(inTheRoom.characteristicDataList.size(), 4u);

  // A later launch loads it from the story's load screen and keeps it again at once: the same slot.
  GameRun second = Launch("--frames 3000", kLoadFirstSlot + "wait 10\n" + KeepFirstSlot("再存") + "quit\n");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_TRUE(InOrder(
      second.out, {"scene: Pandrel_Text", "form: ProgressMenu opened", "scene: SampleRoom",
                   "procedure: GameLogicProcedure", "message: 进度<color=red><b>书房</b></color>\n加载成功",
                   "message: 进度保存成功\n<color=red><b>再存</b></color>"}))
      << second.out;
  EXPECT_EQ(second.out.find("无法加载"), std::string::npos) << second.out;
  Progress again = Slots().at(0);
  again.progressName = inTheRoom.progressName;
  again.saveTime = inTheRoom.saveTime;
  EXPECT_EQ(again, inTheRoom);
}

Progress RoomSlotWithMission() {
  Progress slot;
  slot.progressName = "房间";
  slot.sceneName = "SampleRoom";
  slot.itemStackDataList = {{"止痛药", 2}};
  slot.characteristicDataList = {{"生命", 100, 0, "", false},
                                 {"健康", 80, 0, "", false},
                                 {"体力", 40, 0, "", false},
                                 {"精神", 90, 0, "", false}};
  slot.missionConfigDataList = {{"FindWayOut", false}};
  return slot;
}

// A room slot holding painkillers, spent statistics and the current way-out mission loads: the story's
// load screen takes the player into the room, nothing in the slot refused.
TEST_F(RoomSlot, ARoomSlotLoadsIntoTheRoom) {
  SaveStore(save()).save->Save(Keys::ProgressKey, std::vector<Progress>{RoomSlotWithMission()});
  GameRun run = Launch("--frames 2000", kLoadFirstSlot.substr(0, kLoadFirstSlot.rfind("tap MessagePanel")) +
                                            "wait 30\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: Pandrel_Text", "form: ProgressMenu opened", "scene: SampleRoom",
                                "procedure: GameLogicProcedure"}))
      << run.out;
  EXPECT_EQ(run.out.find("is not loaded"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("无法加载"), std::string::npos) << run.out;
}

// Loaded, the room has the slot's items, statistics and missions, and taking the key there completes
// the mission, and the slot kept again there holds it.
TEST_F(RoomSlot, ARoomSlotRestoresItsItemsStatisticsAndMissionsIntoTheRoom) {
  SaveStore(save()).save->Save(Keys::ProgressKey, std::vector<Progress>{RoomSlotWithMission()});

  GameRun run = Launch("--frames 3000", kLoadFirstSlot + kThroughTheRoomIntro + kTakeTheKey +
                                            KeepFirstSlot("钥匙") + "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: SampleRoom", "message: 进度<color=red><b>房间</b></color>\n加载成功",
                                "pick: Key", "message: 进度保存成功\n<color=red><b>钥匙</b></color>"}))
      << run.out;
  const Progress after = Slots().at(0);
  EXPECT_EQ(after.sceneName, "SampleRoom");
  EXPECT_EQ(after.itemStackDataList, (std::vector<ItemStackData>{{"止痛药", 2}, {"门钥匙", 1}}));
  EXPECT_EQ(Value(after, "健康"), 80);
  EXPECT_EQ(Value(after, "体力"), 40);
  EXPECT_EQ(Value(after, "精神"), 90);
  EXPECT_EQ(after.missionConfigDataList, (std::vector<MissionConfigData>{{"FindWayOut", true}}))
      << "the key completes the restored mission";
}

}  // namespace
