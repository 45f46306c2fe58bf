// Makes the card types and the video types known to content by name; with the current world, also
// registers its video file loaders.
#pragma once

void RegisterOverlayTypes();
