// Makes the card's form known to content by name.
#pragma once

void RegisterOverlayUITypes();
