// Registers the input hub and the touch input components by name for content.
#pragma once

void RegisterInputTypes();
