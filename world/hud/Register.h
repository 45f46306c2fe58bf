// Registers the play HUD of the world (the hover tip, the phone controls) by name for content.
#pragma once

void RegisterWorldHudTypes();
