// The room's props on the game binary and the shipped content: the supply closet's hatch opens as the
// player walks up to it and shuts as the player walks away; the printer inside prints at a click, and
// the next click drops the sheet before it prints another.
#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"
#include "room_run.h"

namespace {

using RoomPropsPlay = PlayFolder;

TEST_F(RoomPropsPlay, TheSupplyHatchOpensBeforeThePlayerAndThePrinterPrintsAtAClick) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom +
                               "wait 200\naim SupplyDoor\nhold W 70\nwait 60\n"
                               "aim Printer\nwait 5\nclick\nwait 40\nclick\nwait 100\n"
                               "hold S 80\nwait 100\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(
      run.out, {"scene: SampleRoom", "supply door: SupplyDoor opening", "supply door: SupplyDoor opened",
                "tip: 打印", "printer: printed Paper", "printer: dropped Paper", "printer: printed Paper",
                "supply door: SupplyDoor closing", "supply door: SupplyDoor closed"}));
  EXPECT_EQ(Count(run.out, "printer: printed"), 2u) << run.out;
  EXPECT_EQ(Count(run.out, "printer: dropped"), 1u) << "the first print only pushes";
  EXPECT_EQ(Count(run.out, "supply door: SupplyDoor opening"), 1u) << run.out;
}

}  // namespace
