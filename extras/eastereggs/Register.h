// Makes the easter eggs' types known to content by name.
#pragma once

void RegisterEasterEggTypes();
