// The way a returning player reaches the sample room in play: Start on the main menu, the hidden door
// on the story's first page, and its text; the room's scene has then loaded, and its intro has played up
// to where the player may move.
#pragma once

#include <string>

// The room opens with a short cut-scene and then its meta dialogue, which freezes the player while the
// camera watches the door (about 290 frames from the room's start). A script that moves the player in the
// room starts after this wait.
inline const std::string kThroughTheRoomIntro = "wait 330\n";

// Up to the room's first frames, its intro not yet under way.
inline const std::string kFromTheStoryToTheRoomsStart =
    "wait 400\ntap StartGameButton\n"
    "wait 300\nchoose 推开书架后的暗门\n"
    "wait 200\nnext\n";

inline const std::string kFromTheStoryIntoTheRoom = kFromTheStoryToTheRoomsStart + kThroughTheRoomIntro;

// In the room: the drawer opened, the key taken, the door unlocked and opened, and the walk into the exit.
inline const std::string kSolveTheRoom =
    "wait 10\n"
    "aim Drawer\nhold W 75\nwait 10\naim Drawer\nwait 5\n"
    "click\nwait 40\n"  // the drawer slides out
    "aim Key\nwait 3\npick\nwait 20\n"
    "aim StudyDoor\nhold W 90\nwait 10\naim StudyDoor\nwait 3\n"
    "click\nwait 10\n"  // the key in the lock
    "click\nwait 90\n"  // the door swings away, into the hall
    "aim ExitZone\nhold W 90\nwait 60\n";
