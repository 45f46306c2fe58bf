// The headless runner's story commands: "next" taps the story's tap area, "choose N|TEXT" takes an option.
#pragma once

#include <string>

#include "engine/scene/world.h"

// Presses the button named "next" under the story screen (the tap area). False, with the reason,
// when there is no screen, tap area or story node shown, or the screen does not take taps yet.
bool StoryScriptNext(engine::World& world, std::string& why);
// Presses the option button by its number (from 1) among the buttons shown, or by its exact text.
bool StoryScriptChoose(engine::World& world, const std::string& choice, std::string& why);
