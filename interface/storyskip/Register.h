// Makes the story skip, story selector, tab bar and cinema mask types, and their designer calls, known by
// name.
#pragma once

void RegisterStorySkipTypes();
