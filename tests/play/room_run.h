// The way a returning player reaches the sample room in play: Start on the main menu, the hidden door
// on the story's first page, and its text; the room's scene has then loaded.
#pragma once

#include <string>

inline const std::string kFromTheStoryIntoTheRoom =
    "wait 400\ntap StartGameButton\n"
    "wait 300\nchoose 推开书架后的暗门\n"
    "wait 200\nnext\n";
