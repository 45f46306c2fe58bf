// Makes the story screen, its display views and panels, and their designer-callable methods known by name.
#pragma once

void RegisterStoryScreenTypes();
