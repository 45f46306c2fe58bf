// Save slots in the whole game, one process per launch against one save folder: a slot kept at the
// locked door resumes there in a later launch with everything it held, and the load itself changes
// nothing; a slot naming what the game lacks is refused; a store that keeps nothing is told once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/progress/ProgressManager.h"
#include "framework/constant/Constant.h"
#include "framework/progress/Progress.h"
#include "framework/save/JsonUtil.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/GameSetting.h"
#include "play_folder.h"
#include "story/graph/VisualGraph.h"

// Failure messages show a slot as its stored text.
static void PrintTo(const Progress& p, std::ostream* os) { *os << JsonUtil::ToJson(p); }

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;

// The locked door of the sample story, and the notice of the mission it adds.
const int kLockedDoor = StableId("6b1231ec-9df2-5961-9e14-9503c6832290");
const char* const kMissionNotice = "message: <b><size=120%>新任务</size></b>";

// From the main menu into the story, then the save screen's first slot named `name`. With auto-play off
// the story stays on its node, so the slot is kept where the script stopped.
std::string KeepFirstSlot(const std::string& name) {
  return "tap ProgressKeepButton\ntap ProgressSlot0\ntype " + name + "\ntap KeepButton\nwait 60\n";
}
const std::string kToTheLockedDoor = "wait 400\ntap StartGameButton\nwait 500\nchoose 2\nwait 200\n";

struct SlotPlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
    GameSetting setting;
    setting.enableAutoPlayStory = false;  // messages and nodes wait for a tap
    SaveStore(save()).save->Save(Keys::GameSettingKey, setting);
  }
  std::vector<Progress> Slots() const {
    return SaveStore(save()).save->Load<std::vector<Progress>>(Keys::ProgressKey);
  }
  void StoreSlots(const std::vector<Progress>& slots) const {
    SaveStore(save()).save->Save(Keys::ProgressKey, slots);
  }

  // A later launch: a new game (its first node counts a visit), then the one stored slot, kept again at
  // once. Answers what the game kept then, under the first slot's name and date.
  Progress LoadAndKeepAgain(const std::string& nodeLine) {
    const Progress slot = Slots().at(0);
    GameRun r = Launch("--frames 4000",
                       "wait 400\ntap StartGameButton\nwait 300\ntap ProgressLoadButton\n"
                       "tap ProgressSlot0\nwait 200\ntap MessagePanel\n" +
                           KeepFirstSlot("读档后") + "quit\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"node: StoryDisplayNode 5643cc78", "form: ProgressMenu opened",
                                "scene: Pandrel_Text", "procedure: GameLogicProcedure", nodeLine,
                                "message: 进度<color=red><b>" + slot.progressName + "</b></color>\n加载成功",
                                "message: 进度保存成功\n<color=red><b>读档后</b></color>"}));
    // Entering the node again shows it, without the notices its entry gave.
    const size_t loaded = r.out.find("加载成功");
    EXPECT_EQ(r.out.find(kMissionNotice, loaded), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("notice: 获得", loaded), std::string::npos) << r.out;
    std::vector<Progress> kept = Slots();
    EXPECT_EQ(kept.size(), 1u);
    Progress after = kept.at(0);
    EXPECT_EQ(after.progressName, "读档后");
    after.progressName = slot.progressName;
    after.saveTime = slot.saveTime;
    return after;
  }
};

TEST_F(SlotPlay, ASlotKeptAtTheLockedDoorResumesThereWithEverythingItHeldAndTheLoadChangesNothing) {
  // First launch: to the locked door (a mission, strength spent), two painkillers and a diary page
  // from the console, then the slot.
  GameRun first =
      Launch("--debug --frames 4000",
             kToTheLockedDoor + "tap MessagePanel\n" +
                 "console item get Painkiller\nconsole item get Painkiller\nconsole item get DiaryPage\n" +
                 KeepFirstSlot("门前") + "quit\n");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(InOrder(
      first.out, {"node: StoryDisplayNode 6b1231ec", kMissionNotice, "form: ProgressKeepMenu opened",
                  "message: 进度保存成功\n<color=red><b>门前</b></color>", "form: ProgressKeepMenu closed"}));
  std::vector<Progress> kept = Slots();
  ASSERT_EQ(kept.size(), 1u);
  const Progress atTheDoor = kept[0];
  EXPECT_EQ(atTheDoor.progressName, "门前");
  EXPECT_EQ(atTheDoor.sceneName, "Pandrel_Text");
  EXPECT_NE(atTheDoor.graphId, 0);
  EXPECT_EQ(atTheDoor.nodeId, kLockedDoor);
  EXPECT_EQ(atTheDoor.itemStackDataList, (std::vector<ItemStackData>{{"止痛药", 2}, {"日记残页", 1}}));
  EXPECT_EQ(atTheDoor.missionConfigDataList, (std::vector<MissionConfigData>{{"FindWayOut", false}}));
  EXPECT_FALSE(atTheDoor.characteristicDataList.empty());
  EXPECT_NE(atTheDoor.narrativeDatasJson.find("bookshopVisits"), std::string::npos);

  // What the game keeps after the load is what it loaded: no statistic, item or mission changed by it.
  EXPECT_EQ(LoadAndKeepAgain("node: StoryDisplayNode 6b1231ec"), atTheDoor);
}

TEST_F(SlotPlay, ASlotKeptAtTheKeyPictureResumesThereWithoutFindingTheItemsAgain) {
  // Through the diary to the open door, whose picture gives three items and completes a mission.
  GameRun first =
      Launch("--frames 5000", kToTheLockedDoor +
                                  "tap MessagePanel\nnext\nchoose 1\nwait 100\ntap MessagePanel\n"
                                  "choose 1\nchoose 1\nwait 100\ntap MessagePanel\nchoose 2\n"
                                  "wait 100\nchoose 1\nwait 100\ntap MessagePanel\ntap MessagePanel\n" +
                                  KeepFirstSlot("钥匙") + "quit\n");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(
      InOrder(first.out, {"node: ImageDisplayNode a2ea345a", "notice: 获得", "form: ProgressKeepMenu opened",
                          "message: 进度保存成功\n<color=red><b>钥匙</b></color>"}));
  const Progress atThePicture = Slots().at(0);
  EXPECT_EQ(atThePicture.nodeId, StableId("a2ea345a-54c3-5161-a0cc-32c39e0c087b"));
  EXPECT_EQ(atThePicture.itemStackDataList.size(), 3u);
  EXPECT_EQ(atThePicture.missionConfigDataList.size(), 2u);
  EXPECT_EQ(LoadAndKeepAgain("node: ImageDisplayNode a2ea345a"), atThePicture);
}

TEST_F(SlotPlay, ASlotNamingWhatTheGameLacksIsRefusedAndThePlayerPlaysOn) {
  // Kept by an earlier version of the game: an item and a story graph this one does not have.
  Progress item, graph;
  item.progressName = "旧物品";
  graph.progressName = "旧故事";
  item.sceneName = graph.sceneName = "Pandrel_Text";
  item.itemStackDataList = {{"旧怀表", 1}};
  graph.graphId = StableId("story/RemovedStory");
  graph.nodeId = kLockedDoor;
  for (const Progress* slot : {&item, &graph}) {
    SCOPED_TRACE(slot->progressName);
    StoreSlots({*slot});
    GameRun r = Launch("--frames 3000",
                       "wait 400\ntap StartGameButton\nwait 300\ntap ProgressLoadButton\ntap ProgressSlot0\n"
                       "wait 100\ntap MessagePanel\nwait 30\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string refused = "message: 进度<color=red><b>" + slot->progressName + "</b></color>\n无法加载";
    EXPECT_TRUE(InOrder(r.out, {"form: ProgressMenu opened", refused})) << r.out;
    EXPECT_EQ(r.out.find("加载成功"), std::string::npos) << r.out;
    // The running game stays: no scene change, the story where it was.
    EXPECT_EQ(Count(r.out, "scene: Pandrel_Text"), 1u) << r.out;
    EXPECT_EQ(r.out.find("node: StoryDisplayNode 6b1231ec"), std::string::npos) << r.out;
    EXPECT_EQ(Slots(), std::vector<Progress>{*slot});  // kept as it was
  }
}

// Makes the save file read-only for the game; false when this machine lets the game write it anyway.
bool MakeReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str());
  std::ofstream probe(file, std::ios::app);
  return !probe;
}

TEST_F(SlotPlay, WhenTheStoreKeepsNothingThePlayerIsToldOnceAndNoSaveIsAnnounced) {
  const fs::path db = save() / "save.db";
  if (!MakeReadOnly(db)) GTEST_SKIP() << "the save file cannot be made read-only here";
  // The notice waits on the story screen when play begins; then the locked door's mission, two keeps.
  GameRun r = Launch("--frames 4000",
                     "wait 400\ntap StartGameButton\nwait 500\ntap MessagePanel\nchoose 2\n"
                     "wait 200\ntap MessagePanel\n" +
                         KeepFirstSlot("门前") + KeepFirstSlot("再试") + "quit\n");
  if (::geteuid() == 0) std::system(("chattr -i '" + db.string() + "' 2>/dev/null").c_str());
  fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string told = std::string("message: ") + ProgressManager::kSaveFailedMessage;
  // The launch count already failed at start-up; the player hears of it once, in play.
  EXPECT_EQ(Count(r.out, told), 1u) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"procedure: GameLogicProcedure", told, "form: ProgressKeepMenu closed",
                              "form: ProgressKeepMenu closed"}));
  EXPECT_EQ(r.out.find("进度保存成功"), std::string::npos) << r.out;
  EXPECT_TRUE(Slots().empty());
}

// A first launch in a folder that keeps nothing: the guide cannot count its page, so instead of quitting
// after it (and showing the same page at every launch) it goes on into the game, where the player is told.
TEST_F(SlotPlay, AFolderThatKeepsNothingDoesNotHoldTheGuideOnItsFirstPage) {
  fs::remove_all(save());
  fs::create_directories(save());
  fs::permissions(save(), fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) std::system(("chattr +i '" + save().string() + "' 2>/dev/null").c_str());
  if (std::ofstream(save() / "probe")) GTEST_SKIP() << "the save folder cannot be made read-only here";
  GameRun r = Launch("--frames 3000", "wait 900\ntap StartGameButton\nwait 400\nquit\n");
  if (::geteuid() == 0) std::system(("chattr -i '" + save().string() + "' 2>/dev/null").c_str());
  fs::permissions(save(), fs::perms::owner_all);
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string told = std::string("message: ") + ProgressManager::kSaveFailedMessage;
  EXPECT_TRUE(InOrder(r.out, {"guide: 你好。", "procedure: InitializationProcedure", "form: MainMenu opened",
                              "procedure: GameLogicProcedure", told}));
  EXPECT_EQ(Count(r.out, told), 1u) << r.out;
}

TEST_F(SlotPlay, APlayerWhoSignedInOnAPhoneIsNotAskedAgainAtTheNextLaunch) {
  GameRun first = Launch("--platform 11 --frames 1500", "wait 400\ntap GuestLoginButton\nwait 600\n");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(
      InOrder(first.out, {"form: LoginMenu opened", "store: guest signed in", "form: MainMenu opened"}));

  // No tap at all: the session of the first launch signs the player in.
  GameRun second = Launch("--platform 11 --frames 1500");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_TRUE(InOrder(second.out, {"procedure: LoginProcedure", "store: age check passed",
                                   "procedure: LaunchProcedure", "form: MainMenu opened"}));
  EXPECT_EQ(second.out.find("signed in"), std::string::npos) << second.out;

  // The session is kept with the saves, holding what the platform keeps and nothing else.
  std::ifstream in(save() / "session.json");
  ASSERT_TRUE(in);
  const std::string session((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Json j = engine::Json::parse(session);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"objectId", "properties", "signedIn"}));
  EXPECT_EQ(j["objectId"].get<std::string>().rfind("guest-", 0), 0u);
}

}  // namespace
