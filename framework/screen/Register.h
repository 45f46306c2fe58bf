// Makes the screen settings, reference-resolution and lifecycle relay components known to content.
#pragma once

void RegisterScreenTypes();
