// Registers the footstep and impact sound components by name for content.
#pragma once

void RegisterWorldSoundTypes();
