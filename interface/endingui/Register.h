// Registers the ending screens and the endings gallery for content.
#pragma once

void RegisterEndingScreenTypes();
