// Registers the play HUD's world screens (hover tip, phone controls) by name for content.
#pragma once

void RegisterWorldUiTypes();
