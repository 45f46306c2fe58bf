#pragma once

// The scene-event facade, for content.
void RegisterUtilityTypes();
