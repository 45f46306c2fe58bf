// The sample room is a scene of the whole game: besides the body, the look and the room's hands, it
// holds the play screen's control bar and notices, the story's registries, statistics and missions.
#pragma once

#include "extras/Register.h"

inline void RegisterRoomTypes() { RegisterGameTypes(); }
