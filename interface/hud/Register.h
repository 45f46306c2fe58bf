// Registers the play HUD types (control bar, message panel, notice view) for content.
#pragma once

void RegisterHudTypes();
